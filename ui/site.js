// The guild site's host name as the page names it.
export const siteHost = "guild.zestwick.app";
