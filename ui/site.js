// The guild web site's host name, as the page names it in its texts.
export const siteHost = "guild.zestwick.app";
