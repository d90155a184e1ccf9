// The guild web site's host name, as the page names it in its texts. The
// program serves this file with its own build's host in place of this default.
export const siteHost = "guild.zestwick.app";
