
ZestwickDB = {
	["schemaVersion"] = 2,
	["addonVersion"] = "0.18.2",
	["protocol"] = 1,
	["recipeFormat"] = 2,
	["wishlistModel"] = 2,
	["lastCaptureAt"] = 1717268640,
	["dataFileAt"] = 1717265100,
	["lastExportAt"] = 1717268580,
	["lastExportName"] = "Ithwen-Firemaw",
	["lastCode"] = "!ZW1!zGD/s13huzZSUSVBdxWkSOgtC5VPkpT8RHh+qH3QahgeThXHmNB+rRI7TEQw8XFMnERD3LdNWocLP0MJItzXM0EYYg9kWPr8YBDzzghKTWzH/gcbQrRUNB+m",
	["settings"] = {
		["minimapAngle"] = 213.72,
		["lastPage"] = "raid",
		["bisList"] = "phase3-melee",
		["windowPos"] = {
			["main"] = {
				["x"] = 412.5,
				["y"] = -188,
			},
		},
		["windowSize"] = {
			["main"] = {
				["w"] = 720,
				["h"] = 480,
			},
		},
		["assignmentView"] = {
			["plan"] = "mc-week-22",
			["block"] = 3,
		},
	},
	["characters"] = {
		["Ithwen-Firemaw"] = {
			["name"] = "Ithwen",
			["realm"] = "Firemaw",
			["className"] = "Rogue",
			["specName"] = "Torxanel",
			["role"] = "DAMAGER",
			["level"] = 60,
			["race"] = "Troll",
			["exportedAt"] = "2024-06-01T19:05:00Z",
			["capturedAt"] = 1717260497,
			["source"] = "addon",
			["addonVersion"] = "0.18.2",
			["protocol"] = 1,
			["professions"] = {
				"Alchemy", -- [1]
			},
			["professionDetail"] = {
				{
					["name"] = "Alchemy",
					["icon"] = "trade_Wenel",
					["skill"] = 300,
					["max"] = 300,
					["capturedAt"] = 1717165216,
					["recipes"] = {
						{
							["name"] = "Gauntlets Legplates Arcanist Prophecy",
							["spellId"] = 23092,
							["itemId"] = 2165,
						}, -- [1]
						{
							["name"] = "Dragon Cloak",
							["spellId"] = 2142,
							["itemId"] = 18746,
						}, -- [2]
						{
							["name"] = "Wisdom Eternal Dragon Dragon",
							["spellId"] = 5755,
						}, -- [3]
						{
							["name"] = "Flame Prophecy",
							["spellId"] = 7142,
							["itemId"] = 9106,
						}, -- [4]
					},
				}, -- [1]
			},
			["gear"] = {
				{
					["slot"] = "HEAD",
					["itemId"] = 6331,
					["name"] = "Bracers Might Might Blade",
					["quality"] = "0070dd",
					["itemLevel"] = 86,
					["enchantId"] = 1964,
					["enchant"] = "+14 Bracers",
				}, -- [1]
				{
					["slot"] = "NECK",
					["itemId"] = 18690,
					["name"] = "Blade Elements Sorcerer Robe Wisdom",
					["quality"] = "ff8000",
					["itemLevel"] = 56,
				}, -- [2]
				{
					["slot"] = "SHOULDER",
					["itemId"] = 23034,
					["name"] = "Bracers Sorcerer Might",
					["quality"] = "0070dd",
					["itemLevel"] = 61,
					["enchantId"] = 2364,
					["enchant"] = "+5 Gauntlets",
				}, -- [3]
				{
					["slot"] = "CHEST",
					["itemId"] = 11529,
					["name"] = "Helm of Shadow Prophecy Eternal",
					["quality"] = "0070dd",
					["itemLevel"] = 58,
					["enchantId"] = 2066,
					["enchant"] = "+6 Shadow",
				}, -- [4]
				{
					["slot"] = "WAIST",
					["itemId"] = 12488,
					["name"] = "Shadow Arcanist Flame Ancient",
					["quality"] = "0070dd",
					["itemLevel"] = 85,
				}, -- [5]
				{
					["slot"] = "LEGS",
					["itemId"] = 4493,
					["name"] = "Belt Wisdom Ancient Dragon Fury",
					["quality"] = "a335ee",
					["itemLevel"] = 63,
				}, -- [6]
				{
					["slot"] = "FEET",
					["itemId"] = 6423,
					["name"] = "of Ancient",
					["quality"] = "1eff00",
					["itemLevel"] = 63,
				}, -- [7]
				{
					["slot"] = "WRIST",
					["itemId"] = 2561,
					["name"] = "Dragon Gauntlets Might",
					["quality"] = "0070dd",
					["itemLevel"] = 56,
					["enchantId"] = 1969,
					["enchant"] = "+9 Gauntlets",
				}, -- [8]
				{
					["slot"] = "HANDS",
					["itemId"] = 4748,
					["name"] = "Sorcerer Might Giantstalker Eternal Legplates",
					["quality"] = "ff8000",
					["itemLevel"] = 59,
					["gems"] = {
						18386, -- [1]
					},
				}, -- [9]
				{
					["slot"] = "FINGER1",
					["itemId"] = 5202,
					["name"] = "Fury Shadow Giantstalker Wisdom",
					["quality"] = "1eff00",
					["itemLevel"] = 63,
				}, -- [10]
				{
					["slot"] = "FINGER2",
					["itemId"] = 4264,
					["name"] = "Gauntlets Cloak",
					["quality"] = "a335ee",
					["itemLevel"] = 69,
				}, -- [11]
				{
					["slot"] = "TRINKET1",
					["itemId"] = 3769,
					["name"] = "Ancient of Gauntlets Arcanist",
					["quality"] = "a335ee",
					["itemLevel"] = 82,
					["enchantId"] = 2309,
					["enchant"] = "+20 Ancient",
				}, -- [12]
				{
					["slot"] = "TRINKET2",
					["itemId"] = 9826,
					["name"] = "Arcanist Storm",
					["quality"] = "1eff00",
					["itemLevel"] = 76,
				}, -- [13]
				{
					["slot"] = "BACK",
					["itemId"] = 4389,
					["name"] = "Flame Giantstalker Blade Eternal",
					["quality"] = "ff8000",
					["itemLevel"] = 63,
					["enchantId"] = 2497,
					["enchant"] = "+11 Wisdom",
				}, -- [14]
				{
					["slot"] = "MAINHAND",
					["itemId"] = 19143,
					["name"] = "Might Belt Flame Storm",
					["quality"] = "1eff00",
					["itemLevel"] = 73,
				}, -- [15]
				{
					["slot"] = "OFFHAND",
					["itemId"] = 9181,
					["name"] = "Sorcerer Robe Legplates",
					["quality"] = "0070dd",
					["itemLevel"] = 55,
				}, -- [16]
				{
					["slot"] = "RANGED",
					["itemId"] = 23961,
					["name"] = "Belt Eternal Eternal Prophecy",
					["quality"] = "1eff00",
					["itemLevel"] = 74,
					["enchantId"] = 2286,
					["enchant"] = "+21 Dragon",
				}, -- [17]
			},
			["talents"] = {
				["trees"] = {
					{
						["name"] = "Yorrosul",
						["points"] = 13,
						["talents"] = {
							{
								["name"] = "Prophecy Shadow",
								["icon"] = "spell_Jorbel_Silros",
								["tier"] = 1,
								["column"] = 1,
								["rank"] = 5,
								["maxRank"] = 5,
								["spellId"] = 15588,
								["available"] = true,
								["x"] = 923,
								["y"] = 106,
							}, -- [1]
							{
								["name"] = "Ancient Bracers",
								["icon"] = "spell_Nimul_Nimquin",
								["tier"] = 1,
								["column"] = 2,
								["rank"] = 2,
								["maxRank"] = 5,
								["spellId"] = 19384,
								["available"] = true,
								["x"] = 1548,
								["y"] = 365,
							}, -- [2]
							{
								["name"] = "Robe Storm",
								["icon"] = "spell_Zultor_Ithlor",
								["tier"] = 1,
								["column"] = 3,
								["rank"] = 4,
								["maxRank"] = 5,
								["spellId"] = 21917,
								["available"] = false,
								["x"] = 1467,
								["y"] = 47,
							}, -- [3]
							{
								["name"] = "Shadow Sorcerer",
								["icon"] = "spell_Halvar_Kelquin",
								["tier"] = 1,
								["column"] = 4,
								["rank"] = 5,
								["maxRank"] = 5,
								["spellId"] = 18535,
								["available"] = true,
								["x"] = 1118,
								["y"] = 1392,
							}, -- [4]
							{
								["name"] = "Prophecy Arcanist",
								["icon"] = "spell_Belmar_Zulyor",
								["tier"] = 2,
								["column"] = 1,
								["rank"] = 2,
								["maxRank"] = 5,
								["spellId"] = 23582,
								["available"] = false,
								["x"] = 188,
								["y"] = 1092,
								["prereq"] = {
									["tier"] = 1,
									["column"] = 1,
								},
							}, -- [5]
						},
					}, -- [1]
					{
						["name"] = "Ansilpel",
						["points"] = 14,
						["talents"] = {
							{
								["name"] = "Wisdom Sorcerer",
								["icon"] = "spell_Silyor_Halvar",
								["tier"] = 1,
								["column"] = 1,
								["rank"] = 4,
								["maxRank"] = 5,
								["spellId"] = 17374,
								["available"] = false,
								["x"] = 851,
								["y"] = 1898,
							}, -- [1]
							{
								["name"] = "Eternal Legplates",
								["icon"] = "spell_Lorquin_Varan",
								["tier"] = 1,
								["column"] = 2,
								["rank"] = 2,
								["maxRank"] = 5,
								["spellId"] = 13245,
								["available"] = true,
								["x"] = 1083,
								["y"] = 830,
							}, -- [2]
							{
								["name"] = "Gauntlets Robe",
								["icon"] = "spell_Nimtor_Toryor",
								["tier"] = 1,
								["column"] = 3,
								["rank"] = 3,
								["maxRank"] = 5,
								["spellId"] = 22580,
								["available"] = true,
								["x"] = 1949,
								["y"] = 1033,
							}, -- [3]
							{
								["name"] = "Elements the",
								["icon"] = "spell_Drasil_Yorul",
								["tier"] = 1,
								["column"] = 4,
								["rank"] = 3,
								["maxRank"] = 5,
								["spellId"] = 19242,
								["available"] = false,
								["x"] = 1256,
								["y"] = 1228,
							}, -- [4]
							{
								["name"] = "Blade Belt",
								["icon"] = "spell_Yorros_Kelzul",
								["tier"] = 2,
								["column"] = 1,
								["rank"] = 1,
								["maxRank"] = 5,
								["spellId"] = 21291,
								["available"] = true,
								["x"] = 1217,
								["y"] = 188,
								["prereq"] = {
									["tier"] = 1,
									["column"] = 1,
								},
							}, -- [5]
						},
					}, -- [2]
				},
				["summary"] = "13/14",
				["total"] = 27,
			},
		},
		["Toranros-Firemaw"] = {
			["name"] = "Toranros",
			["realm"] = "Firemaw",
			["className"] = "Hunter",
			["specName"] = "Jororor",
			["role"] = "DAMAGER",
			["level"] = 60,
			["race"] = "Gnome",
			["exportedAt"] = "2024-06-01T19:05:00Z",
			["capturedAt"] = 1716903419,
			["source"] = "addon",
			["addonVersion"] = "0.18.2",
			["protocol"] = 1,
			["professions"] = {
				"Blacksmithing", -- [1]
			},
			["professionDetail"] = {
				{
					["name"] = "Blacksmithing",
					["icon"] = "trade_Ithlor",
					["skill"] = 300,
					["max"] = 300,
					["capturedAt"] = 1717235407,
					["recipes"] = {
						{
							["name"] = "of Sorcerer",
							["spellId"] = 3779,
						}, -- [1]
						{
							["name"] = "Blade Eternal Might",
							["spellId"] = 10935,
						}, -- [2]
						{
							["name"] = "Prophecy Blade Elements",
							["spellId"] = 3930,
							["itemId"] = 20246,
						}, -- [3]
						{
							["name"] = "Eternal Helm Eternal the",
							["spellId"] = 29665,
							["itemId"] = 9716,
						}, -- [4]
					},
				}, -- [1]
			},
			["gear"] = {
				{
					["slot"] = "HEAD",
					["itemId"] = 15688,
					["name"] = "Might Fury",
					["quality"] = "ff8000",
					["itemLevel"] = 87,
				}, -- [1]
				{
					["slot"] = "NECK",
					["itemId"] = 5293,
					["name"] = "Blade Shadow Belt the Robe",
					["quality"] = "a335ee",
					["itemLevel"] = 72,
				}, -- [2]
				{
					["slot"] = "SHOULDER",
					["itemId"] = 22249,
					["name"] = "Shadow Giantstalker of Eternal Prophecy",
					["quality"] = "a335ee",
					["itemLevel"] = 69,
				}, -- [3]
				{
					["slot"] = "CHEST",
					["itemId"] = 11293,
					["name"] = "Ancient of the",
					["quality"] = "1eff00",
					["itemLevel"] = 62,
					["enchantId"] = 1894,
					["enchant"] = "+30 Storm",
				}, -- [4]
				{
					["slot"] = "WAIST",
					["itemId"] = 19614,
					["name"] = "Legplates Legplates Prophecy",
					["quality"] = "1eff00",
					["itemLevel"] = 62,
					["enchantId"] = 1857,
					["enchant"] = "+28 Dragon",
				}, -- [5]
				{
					["slot"] = "LEGS",
					["itemId"] = 5197,
					["name"] = "of Elements",
					["quality"] = "ff8000",
					["itemLevel"] = 71,
				}, -- [6]
				{
					["slot"] = "FEET",
					["itemId"] = 23958,
					["name"] = "Belt Robe",
					["quality"] = "a335ee",
					["itemLevel"] = 59,
				}, -- [7]
				{
					["slot"] = "WRIST",
					["itemId"] = 12199,
					["name"] = "Sorcerer Sorcerer Belt",
					["quality"] = "1eff00",
					["itemLevel"] = 59,
					["enchantId"] = 2120,
					["enchant"] = "+19 Belt",
				}, -- [8]
				{
					["slot"] = "HANDS",
					["itemId"] = 5853,
					["name"] = "the Storm Giantstalker",
					["quality"] = "1eff00",
					["itemLevel"] = 62,
					["gems"] = {
						10956, -- [1]
					},
				}, -- [9]
				{
					["slot"] = "FINGER1",
					["itemId"] = 22536,
					["name"] = "Wisdom Sorcerer Flame Storm Elements",
					["quality"] = "a335ee",
					["itemLevel"] = 64,
					["gems"] = {
						23479, -- [1]
					},
				}, -- [10]
				{
					["slot"] = "FINGER2",
					["itemId"] = 21119,
					["name"] = "Arcanist Elements Gauntlets",
					["quality"] = "0070dd",
					["itemLevel"] = 80,
				}, -- [11]
				{
					["slot"] = "TRINKET1",
					["itemId"] = 14391,
					["name"] = "Elements Might Cloak",
					["quality"] = "a335ee",
					["itemLevel"] = 84,
					["enchantId"] = 2056,
					["enchant"] = "+7 Gauntlets",
				}, -- [12]
				{
					["slot"] = "TRINKET2",
					["itemId"] = 9499,
					["name"] = "Eternal Fury Ancient Sorcerer",
					["quality"] = "0070dd",
					["itemLevel"] = 68,
					["gems"] = {
						7097, -- [1]
					},
				}, -- [13]
				{
					["slot"] = "BACK",
					["itemId"] = 19827,
					["name"] = "Might Gauntlets Prophecy",
					["quality"] = "ff8000",
					["itemLevel"] = 78,
				}, -- [14]
				{
					["slot"] = "MAINHAND",
					["itemId"] = 5123,
					["name"] = "Blade Robe Robe",
					["quality"] = "1eff00",
					["itemLevel"] = 66,
					["enchantId"] = 2501,
					["enchant"] = "+11 Gauntlets",
				}, -- [15]
				{
					["slot"] = "OFFHAND",
					["itemId"] = 19276,
					["name"] = "Ancient Wisdom Prophecy",
					["quality"] = "ff8000",
					["itemLevel"] = 77,
					["gems"] = {
						14451, -- [1]
					},
				}, -- [16]
				{
					["slot"] = "RANGED",
					["itemId"] = 18687,
					["name"] = "Sorcerer Fury Eternal",
					["quality"] = "1eff00",
					["itemLevel"] = 57,
				}, -- [17]
			},
			["talents"] = {
				["trees"] = {
					{
						["name"] = "Anwenfen",
						["points"] = 18,
						["talents"] = {
							{
								["name"] = "Dragon Giantstalker",
								["icon"] = "spell_Ulwen_Ulxan",
								["tier"] = 1,
								["column"] = 1,
								["rank"] = 1,
								["maxRank"] = 5,
								["spellId"] = 21505,
								["available"] = false,
								["x"] = 1159,
								["y"] = 1682,
							}, -- [1]
							{
								["name"] = "of Shadow",
								["icon"] = "spell_Lorhal_Kelel",
								["tier"] = 1,
								["column"] = 2,
								["rank"] = 2,
								["maxRank"] = 5,
								["spellId"] = 24947,
								["available"] = true,
								["x"] = 14,
								["y"] = 488,
							}, -- [2]
							{
								["name"] = "Arcanist Prophecy",
								["icon"] = "spell_Zulyor_Corvar",
								["tier"] = 1,
								["column"] = 3,
								["rank"] = 0,
								["maxRank"] = 5,
								["spellId"] = 10263,
								["available"] = true,
								["x"] = 850,
								["y"] = 2000,
							}, -- [3]
							{
								["name"] = "Robe Giantstalker",
								["icon"] = "spell_Kelmar_Drayor",
								["tier"] = 1,
								["column"] = 4,
								["rank"] = 4,
								["maxRank"] = 5,
								["spellId"] = 11525,
								["available"] = false,
								["x"] = 1890,
								["y"] = 973,
							}, -- [4]
							{
								["name"] = "Fury Dragon",
								["icon"] = "spell_Halith_Tornim",
								["tier"] = 2,
								["column"] = 1,
								["rank"] = 3,
								["maxRank"] = 5,
								["spellId"] = 17399,
								["available"] = true,
								["x"] = 580,
								["y"] = 1827,
								["prereq"] = {
									["tier"] = 1,
									["column"] = 1,
								},
							}, -- [5]
						},
					}, -- [1]
					{
						["name"] = "Elcoryor",
						["points"] = 21,
						["talents"] = {
							{
								["name"] = "Legplates Belt",
								["icon"] = "spell_Lorvar_Yorquin",
								["tier"] = 1,
								["column"] = 1,
								["rank"] = 3,
								["maxRank"] = 5,
								["spellId"] = 17180,
								["available"] = true,
								["x"] = 803,
								["y"] = 870,
							}, -- [1]
							{
								["name"] = "Giantstalker Legplates",
								["icon"] = "spell_Zulros_Ulxan",
								["tier"] = 1,
								["column"] = 2,
								["rank"] = 1,
								["maxRank"] = 5,
								["spellId"] = 12438,
								["available"] = true,
								["x"] = 1898,
								["y"] = 736,
							}, -- [2]
							{
								["name"] = "Arcanist Cloak",
								["icon"] = "spell_Varpel_Ulel",
								["tier"] = 1,
								["column"] = 3,
								["rank"] = 4,
								["maxRank"] = 5,
								["spellId"] = 15288,
								["available"] = true,
								["x"] = 1608,
								["y"] = 584,
							}, -- [3]
							{
								["name"] = "Wisdom Cloak",
								["icon"] = "spell_Jorzul_Rosros",
								["tier"] = 1,
								["column"] = 4,
								["rank"] = 0,
								["maxRank"] = 5,
								["spellId"] = 10447,
								["available"] = false,
								["x"] = 541,
								["y"] = 1222,
							}, -- [4]
							{
								["name"] = "the of",
								["icon"] = "spell_Halxan_Elsil",
								["tier"] = 2,
								["column"] = 1,
								["rank"] = 3,
								["maxRank"] = 5,
								["spellId"] = 24345,
								["available"] = false,
								["x"] = 1767,
								["y"] = 56,
								["prereq"] = {
									["tier"] = 1,
									["column"] = 1,
								},
							}, -- [5]
						},
					}, -- [2]
				},
				["summary"] = "18/21",
				["total"] = 39,
			},
		},
	},
	["professionDetail"] = {
		["Ithwen-Firemaw"] = {
			["Alchemy"] = {
				["skill"] = 300,
				["max"] = 300,
				["capturedAt"] = 1716873383,
				["recipes"] = {
					{
						["name"] = "Sorcerer Prophecy Storm Blade",
						["spellId"] = 26509,
					}, -- [1]
					{
						["name"] = "Legplates Might",
						["spellId"] = 11918,
						["itemId"] = 2661,
					}, -- [2]
					{
						["name"] = "Elements Wisdom Robe",
						["spellId"] = 10442,
						["itemId"] = 20730,
					}, -- [3]
					{
						["name"] = "Belt Might Eternal",
						["spellId"] = 13467,
						["itemId"] = 20426,
					}, -- [4]
				},
			},
		},
		["Toranros-Firemaw"] = {
			["Blacksmithing"] = {
				["skill"] = 300,
				["max"] = 300,
				["capturedAt"] = 1716870864,
				["recipes"] = {
					{
						["name"] = "Gauntlets Giantstalker Fury",
						["spellId"] = 12935,
						["itemId"] = 3576,
					}, -- [1]
					{
						["name"] = "Wisdom Shadow",
						["spellId"] = 9149,
						["itemId"] = 10575,
					}, -- [2]
					{
						["name"] = "Belt Giantstalker Cloak",
						["spellId"] = 14389,
						["itemId"] = 2323,
					}, -- [3]
					{
						["name"] = "Prophecy Arcanist of Blade",
						["spellId"] = 17231,
						["itemId"] = 9232,
					}, -- [4]
				},
			},
		},
	},
	["guild"] = {
		["at"] = 1717268400,
		["count"] = 25,
		["members"] = {
			{
				["name"] = "Ithfen-Firemaw",
				["rank"] = "Guild Master",
				["rankIndex"] = 0,
				["level"] = 21,
				["className"] = "Mage",
				["zone"] = "Molten Core",
				["online"] = true,
			}, -- [1]
			{
				["name"] = "Ithnimfen",
				["rank"] = "Officer",
				["rankIndex"] = 1,
				["level"] = 27,
				["className"] = "Rogue",
				["zone"] = "Stormwind City",
				["online"] = false,
			}, -- [2]
			{
				["name"] = "Yorbel",
				["rank"] = "Veteran",
				["rankIndex"] = 2,
				["level"] = 51,
				["className"] = "Rogue",
				["zone"] = "Blackwing Lair",
				["online"] = false,
			}, -- [3]
			{
				["name"] = "Garpelbel",
				["rank"] = "Raider",
				["rankIndex"] = 3,
				["level"] = 20,
				["className"] = "Warlock",
				["zone"] = "Zul'Gurub",
				["online"] = false,
			}, -- [4]
			{
				["name"] = "Andra",
				["rank"] = "Member",
				["rankIndex"] = 4,
				["level"] = 33,
				["className"] = "Rogue",
				["zone"] = "Ahn'Qiraj",
				["online"] = true,
			}, -- [5]
			{
				["name"] = "Lorquinkel",
				["rank"] = "Initiate",
				["rankIndex"] = 5,
				["level"] = 12,
				["className"] = "Warrior",
				["zone"] = "Stormwind City",
				["online"] = false,
			}, -- [6]
			{
				["name"] = "Silxan",
				["rank"] = "Alt",
				["rankIndex"] = 6,
				["level"] = 2,
				["className"] = "Hunter",
				["zone"] = "Blackwing Lair",
				["online"] = false,
			}, -- [7]
			{
				["name"] = "Marpelbel-Firemaw",
				["rank"] = "Guild Master",
				["rankIndex"] = 0,
				["level"] = 36,
				["className"] = "Druid",
				["zone"] = "Stormwind City",
				["online"] = false,
			}, -- [8]
		},
	},
	["raids"] = {
		{
			["at"] = 1717268700,
			["size"] = 5,
			["zone"] = "Ironforge",
			["members"] = {
				{
					["name"] = "Ithfen-Firemaw",
					["className"] = "Priest",
					["group"] = 1,
					["zone"] = "Ironforge",
					["online"] = true,
				}, -- [1]
				{
					["name"] = "Ithnimfen",
					["className"] = "Warrior",
					["group"] = 1,
					["zone"] = "Ironforge",
					["online"] = true,
				}, -- [2]
				{
					["name"] = "Yorbel",
					["className"] = "Mage",
					["group"] = 1,
					["zone"] = "Ironforge",
					["online"] = true,
				}, -- [3]
				{
					["name"] = "Garpelbel",
					["className"] = "Shaman",
					["group"] = 1,
					["zone"] = "Ironforge",
					["online"] = true,
				}, -- [4]
				{
					["name"] = "Andra",
					["className"] = "Hunter",
					["group"] = 1,
					["zone"] = "Ironforge",
					["online"] = true,
				}, -- [5]
			},
		}, -- [1]
		{
			["at"] = 1717259700,
			["size"] = 5,
			["zone"] = "Ironforge",
			["members"] = {
				{
					["name"] = "Marpelbel-Firemaw",
					["className"] = "Paladin",
					["group"] = 1,
					["zone"] = "Ironforge",
					["online"] = true,
				}, -- [1]
				{
					["name"] = "Ithfen-Firemaw",
					["className"] = "Druid",
					["group"] = 1,
					["zone"] = "Ironforge",
					["online"] = true,
				}, -- [2]
				{
					["name"] = "Ithnimfen",
					["className"] = "Warlock",
					["group"] = 1,
					["zone"] = "Ironforge",
					["online"] = true,
				}, -- [3]
				{
					["name"] = "Yorbel",
					["className"] = "Warrior",
					["group"] = 1,
					["zone"] = "Ironforge",
					["online"] = true,
				}, -- [4]
				{
					["name"] = "Garpelbel",
					["className"] = "Shaman",
					["group"] = 1,
					["zone"] = "Ironforge",
					["online"] = true,
				}, -- [5]
			},
		}, -- [2]
	},
	["encounters"] = {
		{
			["at"] = 1717268700,
			["id"] = 640,
			["name"] = "Nefarian",
			["difficulty"] = 9,
			["size"] = 40,
			["kill"] = true,
			["zone"] = "Onyxia's Lair",
		}, -- [1]
		{
			["at"] = 1717267500,
			["id"] = 654,
			["name"] = "Razorgore the Untamed",
			["difficulty"] = 9,
			["size"] = 40,
			["kill"] = true,
			["zone"] = "Orgrimmar",
		}, -- [2]
		{
			["at"] = 1717266300,
			["id"] = 679,
			["name"] = "Gehennas",
			["difficulty"] = 9,
			["size"] = 40,
			["kill"] = false,
			["zone"] = "Blackwing Lair",
		}, -- [3]
	},
	["lootLog"] = {
		{
			["at"] = 1717268700,
			["player"] = "Andra",
			["itemId"] = 13664,
			["itemName"] = "Fury of Belt",
			["zone"] = "Ironforge",
		}, -- [1]
		{
			["at"] = 1717268300,
			["player"] = "Yorbel",
			["itemId"] = 20303,
			["itemName"] = "Eternal Eternal",
			["boss"] = "Razorgore the Untamed",
			["zone"] = "Naxxramas",
		}, -- [2]
		{
			["at"] = 1717267900,
			["player"] = "Yorbel",
			["itemId"] = 4404,
			["itemName"] = "Eternal of Flame Dragon",
			["zone"] = "Eastern Plaguelands",
		}, -- [3]
	},
	["drops"] = {
		["d1717268700b09a00"] = {
			["dropId"] = "d1717268700b09a00",
			["at"] = 1717268700,
			["itemId"] = 13836,
			["itemName"] = "Might Shadow",
			["quality"] = 4,
			["boss"] = "Golemagg the Incinerator",
			["source"] = "boss:Golemagg the Incinerator",
			["winner"] = "Ithnimfen",
			["winnerClass"] = "Druid",
			["reason"] = "BANK",
			["method"] = "master",
			["awardedBy"] = "Ithwen",
			["awardedAt"] = 1717268745,
		},
		["d17172684001d3101"] = {
			["dropId"] = "d17172684001d3101",
			["at"] = 1717268400,
			["itemId"] = 5108,
			["itemName"] = "Legplates Arcanist Gauntlets Belt Helm",
			["quality"] = 4,
			["boss"] = "Gehennas",
			["winner"] = "Silxan",
			["winnerClass"] = "Hunter",
			["reason"] = "BANK",
			["method"] = "master",
			["awardedBy"] = "Ithwen",
			["awardedAt"] = 1717268445,
		},
		["d1717268100415002"] = {
			["dropId"] = "d1717268100415002",
			["at"] = 1717268100,
			["itemId"] = 17763,
			["itemName"] = "of Storm Dragon Eternal",
			["quality"] = 4,
			["boss"] = "Baron Geddon",
			["source"] = "boss:Baron Geddon",
			["winner"] = "Ithnimfen",
			["winnerClass"] = "Priest",
			["reason"] = "DISENCHANT",
			["method"] = "announce",
			["awardedBy"] = "Ithwen",
			["awardedAt"] = 1717268145,
		},
	},
	["awards"] = {
		{
			["at"] = 1717268700,
			["itemId"] = 19015,
			["itemName"] = "Shadow Gauntlets Elements",
			["player"] = "Marpelbel-Firemaw",
			["boss"] = "Lucifron",
			["awardedBy"] = "Ithwen",
			["method"] = "master",
		}, -- [1]
		{
			["at"] = 1717268200,
			["itemId"] = 10989,
			["itemName"] = "Arcanist Helm Flame Fury Dragon",
			["player"] = "Yorbel",
			["boss"] = "Majordomo Executus",
			["awardedBy"] = "Ithwen",
			["method"] = "announce",
		}, -- [2]
		{
			["at"] = 1717267700,
			["itemId"] = 9213,
			["itemName"] = "Prophecy Ancient Bracers Shadow",
			["player"] = "Yorbel",
			["boss"] = "Onyxia",
			["awardedBy"] = "Ithwen",
			["method"] = "announce",
		}, -- [3]
	},
	["wishlist"] = {
		["ithwen:16066"] = {
			["itemId"] = 16066,
			["name"] = "Arcanist Prophecy Legplates the Bracers",
			["priority"] = 6,
			["character"] = "Ithwen",
			["at"] = 1717003081,
		},
		["ithwen:8720"] = {
			["itemId"] = 8720,
			["name"] = "Arcanist Giantstalker of",
			["priority"] = 1,
			["note"] = "needed for \"Robe the Might\" set",
			["character"] = "Ithwen",
			["at"] = 1716840661,
		},
		["ithwen:11486"] = {
			["itemId"] = 11486,
			["name"] = "Cloak Robe Giantstalker Helm Bracers",
			["priority"] = 5,
			["character"] = "Ithwen",
			["at"] = 1717130104,
		},
	},
	["wishlistRemoved"] = {
	},
	["acks"] = {
		["a900000"] = 1716983657,
		["a900013"] = 1717206227,
		["a900026"] = 1716875725,
	},
	["inbox"] = {
		["receivedAt"] = 1717265100,
		["items"] = {
			{
				["id"] = "a900000",
				["kind"] = "assignment",
				["text"] = "Tank Gehennas\nthen move to Stormwind City",
				["syncedAt"] = 1717265100,
			}, -- [1]
			{
				["id"] = "a900013",
				["kind"] = "assignment",
				["text"] = "Tank Razorgore the Untamed\nthen move to Eastern Plaguelands",
				["syncedAt"] = 1717265100,
			}, -- [2]
			{
				["id"] = "a900026",
				["kind"] = "assignment",
				["text"] = "Tank Nefarian\nthen move to Orgrimmar",
				["syncedAt"] = 1717265100,
			}, -- [3]
			{
				["id"] = "a900039",
				["kind"] = "assignment",
				["text"] = "Tank Golemagg the Incinerator\nthen move to Eastern Plaguelands",
				["syncedAt"] = 1717265100,
			}, -- [4]
			{
				["id"] = "a900052",
				["kind"] = "assignment",
				["text"] = "Tank Ragnaros\nthen move to Eastern Plaguelands",
				["syncedAt"] = 1717265100,
			}, -- [5]
			{
				["id"] = "a900065",
				["kind"] = "assignment",
				["text"] = "Tank Garr\nthen move to Eastern Plaguelands",
				["syncedAt"] = 1717265100,
			}, -- [6]
			{
				["id"] = "a900078",
				["kind"] = "assignment",
				["text"] = "Tank Majordomo Executus\nthen move to Blackwing Lair",
				["syncedAt"] = 1717265100,
			}, -- [7]
			{
				["id"] = "a900091",
				["kind"] = "assignment",
				["text"] = "Tank Magmadar\nthen move to Blackwing Lair",
				["syncedAt"] = 1717265100,
			}, -- [8]
			{
				["id"] = "a900104",
				["kind"] = "assignment",
				["text"] = "Tank Gehennas\nthen move to Orgrimmar",
				["syncedAt"] = 1717265100,
			}, -- [9]
			{
				["id"] = "a900117",
				["kind"] = "assignment",
				["text"] = "Tank Majordomo Executus\nthen move to Zul'Gurub",
				["syncedAt"] = 1717265100,
			}, -- [10]
			{
				["id"] = "a900130",
				["kind"] = "assignment",
				["text"] = "Tank Razorgore the Untamed\nthen move to Orgrimmar",
				["syncedAt"] = 1717265100,
			}, -- [11]
			{
				["id"] = "a900143",
				["kind"] = "assignment",
				["text"] = "Tank Onyxia\nthen move to Ironforge",
				["syncedAt"] = 1717265100,
			}, -- [12]
			{
				["id"] = "a900156",
				["kind"] = "assignment",
				["text"] = "Tank Lucifron\nthen move to Orgrimmar",
				["syncedAt"] = 1717265100,
			}, -- [13]
			{
				["id"] = "a900169",
				["kind"] = "assignment",
				["text"] = "Tank Razorgore the Untamed\nthen move to Eastern Plaguelands",
				["syncedAt"] = 1717265100,
			}, -- [14]
			{
				["id"] = "a900182",
				["kind"] = "assignment",
				["text"] = "Tank Shazzrah\nthen move to Ironforge",
				["syncedAt"] = 1717265100,
			}, -- [15]
			{
				["id"] = "a900195",
				["kind"] = "assignment",
				["text"] = "Tank Garr\nthen move to Blackwing Lair",
				["syncedAt"] = 1717265100,
			}, -- [16]
			{
				["id"] = "a900208",
				["kind"] = "assignment",
				["text"] = "Tank Garr\nthen move to Molten Core",
				["syncedAt"] = 1717265100,
			}, -- [17]
			{
				["id"] = "a900221",
				["kind"] = "assignment",
				["text"] = "Tank Baron Geddon\nthen move to Ahn'Qiraj",
				["syncedAt"] = 1717265100,
			}, -- [18]
			{
				["id"] = "a900234",
				["kind"] = "assignment",
				["text"] = "Tank Lucifron\nthen move to Naxxramas",
				["syncedAt"] = 1717265100,
			}, -- [19]
			{
				["id"] = "a900247",
				["kind"] = "assignment",
				["text"] = "Tank Golemagg the Incinerator\nthen move to Eastern Plaguelands",
				["syncedAt"] = 1717265100,
			}, -- [20]
		},
	},
	["log"] = {
		{
			["at"] = 1717268700,
			["text"] = "Captured Fury Wisdom Arcanist Legplates",
		}, -- [1]
		{
			["at"] = 1717268640,
			["text"] = "Captured Flame Giantstalker Belt Dragon",
		}, -- [2]
		{
			["at"] = 1717268580,
			["text"] = "Captured Arcanist Cloak Ancient Blade",
		}, -- [3]
	},
}
