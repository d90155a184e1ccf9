Other = { 1, 2 }
ZestwickDB = {
	["raids"] = {
		{
			["at"] = 1717268700,
		}, -- [1]
	},
}
AlsoOther = "x"
