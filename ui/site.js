// What the page's texts name after the build: the guild web site's host, the
// system's switch for starting with the user's session and a game folder as
// the system writes it. The program serves this file with its own build's
// values in place of these defaults.
export const siteHost = "guild.zestwick.app";
export const autostartName = "Start at login";
export const gameFolderExample = "~/Games/World of Warcraft";
