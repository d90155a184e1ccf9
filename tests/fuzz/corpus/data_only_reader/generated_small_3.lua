
ZestwickDB = {
	["schemaVersion"] = 2,
	["addonVersion"] = "0.18.2",
	["protocol"] = 1,
	["recipeFormat"] = 2,
	["wishlistModel"] = 2,
	["lastCaptureAt"] = 1717268640,
	["dataFileAt"] = 1717265100,
	["lastExportAt"] = 1717268580,
	["lastExportName"] = "Jordra-Firemaw",
	["lastCode"] = "!ZW1!H4W6yM/0Dcqm1otyGTRU1U9XQxhlIPSrYkQjwvQQjrx8eyvhfmXCDEM/IvNX7u4hr5ZPll12lXG2NGHiCOlCjPZMOCB6Jgjl00OhMcH0a+8GrT9VYcuFi6hv",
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
		["Jordra-Firemaw"] = {
			["name"] = "Jordra",
			["realm"] = "Firemaw",
			["className"] = "Shaman",
			["specName"] = "Nimsilquin",
			["role"] = "HEALER",
			["level"] = 60,
			["race"] = "Gnome",
			["exportedAt"] = "2024-06-01T19:05:00Z",
			["capturedAt"] = 1716980942,
			["source"] = "addon",
			["addonVersion"] = "0.18.2",
			["protocol"] = 1,
			["professions"] = {
				"Alchemy", -- [1]
			},
			["professionDetail"] = {
				{
					["name"] = "Alchemy",
					["icon"] = "trade_Jorgar",
					["skill"] = 300,
					["max"] = 300,
					["capturedAt"] = 1717054318,
					["recipes"] = {
						{
							["name"] = "of Elements Flame",
							["spellId"] = 23028,
						}, -- [1]
						{
							["name"] = "Wisdom Robe Arcanist",
							["spellId"] = 20599,
						}, -- [2]
						{
							["name"] = "Might Arcanist",
							["spellId"] = 28257,
						}, -- [3]
						{
							["name"] = "Flame Shadow Helm",
							["spellId"] = 15098,
							["itemId"] = 20175,
						}, -- [4]
					},
				}, -- [1]
			},
			["gear"] = {
				{
					["slot"] = "HEAD",
					["itemId"] = 4695,
					["name"] = "Flame Giantstalker Gauntlets Robe",
					["quality"] = "1eff00",
					["itemLevel"] = 82,
				}, -- [1]
				{
					["slot"] = "NECK",
					["itemId"] = 13111,
					["name"] = "Belt Prophecy the Helm Gauntlets",
					["quality"] = "1eff00",
					["itemLevel"] = 69,
				}, -- [2]
				{
					["slot"] = "SHOULDER",
					["itemId"] = 23901,
					["name"] = "Eternal the of",
					["quality"] = "0070dd",
					["itemLevel"] = 71,
					["enchantId"] = 1853,
					["enchant"] = "+6 Shadow",
				}, -- [3]
				{
					["slot"] = "CHEST",
					["itemId"] = 18539,
					["name"] = "Storm of",
					["quality"] = "ff8000",
					["itemLevel"] = 56,
				}, -- [4]
				{
					["slot"] = "WAIST",
					["itemId"] = 4154,
					["name"] = "Elements Ancient Prophecy Dragon",
					["quality"] = "1eff00",
					["itemLevel"] = 62,
					["enchantId"] = 2026,
					["enchant"] = "+10 Shadow",
				}, -- [5]
				{
					["slot"] = "LEGS",
					["itemId"] = 5508,
					["name"] = "Belt Robe",
					["quality"] = "1eff00",
					["itemLevel"] = 70,
				}, -- [6]
				{
					["slot"] = "FEET",
					["itemId"] = 13821,
					["name"] = "Helm Flame Cloak",
					["quality"] = "ff8000",
					["itemLevel"] = 74,
					["enchantId"] = 1856,
					["enchant"] = "+22 Cloak",
					["gems"] = {
						23255, -- [1]
					},
				}, -- [7]
				{
					["slot"] = "WRIST",
					["itemId"] = 15539,
					["name"] = "Helm Shadow Belt Prophecy Elements",
					["quality"] = "1eff00",
					["itemLevel"] = 88,
				}, -- [8]
				{
					["slot"] = "HANDS",
					["itemId"] = 21527,
					["name"] = "Ancient Fury Fury Cloak",
					["quality"] = "a335ee",
					["itemLevel"] = 58,
					["enchantId"] = 2438,
					["enchant"] = "+13 Bracers",
				}, -- [9]
				{
					["slot"] = "FINGER1",
					["itemId"] = 17501,
					["name"] = "Fury Blade",
					["quality"] = "1eff00",
					["itemLevel"] = 72,
				}, -- [10]
				{
					["slot"] = "FINGER2",
					["itemId"] = 14573,
					["name"] = "Helm Dragon Helm the",
					["quality"] = "a335ee",
					["itemLevel"] = 75,
				}, -- [11]
				{
					["slot"] = "TRINKET1",
					["itemId"] = 22141,
					["name"] = "Helm Eternal",
					["quality"] = "1eff00",
					["itemLevel"] = 60,
					["enchantId"] = 1929,
					["enchant"] = "+16 Belt",
					["gems"] = {
						17121, -- [1]
					},
				}, -- [12]
				{
					["slot"] = "TRINKET2",
					["itemId"] = 22398,
					["name"] = "Fury Cloak Giantstalker the",
					["quality"] = "ff8000",
					["itemLevel"] = 57,
				}, -- [13]
				{
					["slot"] = "BACK",
					["itemId"] = 14478,
					["name"] = "Flame Storm Storm",
					["quality"] = "0070dd",
					["itemLevel"] = 88,
					["enchantId"] = 2380,
					["enchant"] = "+17 Shadow",
				}, -- [14]
				{
					["slot"] = "MAINHAND",
					["itemId"] = 14470,
					["name"] = "the Shadow",
					["quality"] = "ff8000",
					["itemLevel"] = 75,
				}, -- [15]
				{
					["slot"] = "OFFHAND",
					["itemId"] = 20145,
					["name"] = "Helm Prophecy Ancient",
					["quality"] = "a335ee",
					["itemLevel"] = 63,
					["enchantId"] = 2307,
					["enchant"] = "+16 Flame",
				}, -- [16]
				{
					["slot"] = "RANGED",
					["itemId"] = 9142,
					["name"] = "Eternal Robe Arcanist Helm Ancient",
					["quality"] = "1eff00",
					["itemLevel"] = 73,
					["enchantId"] = 2559,
					["enchant"] = "+25 Dragon",
					["gems"] = {
						22793, -- [1]
					},
				}, -- [17]
			},
			["talents"] = {
				["trees"] = {
					{
						["name"] = "Marlorkel",
						["points"] = 23,
						["talents"] = {
							{
								["name"] = "Ancient Belt",
								["icon"] = "spell_Corquin_Ulith",
								["tier"] = 1,
								["column"] = 1,
								["rank"] = 4,
								["maxRank"] = 5,
								["spellId"] = 28084,
								["available"] = true,
								["x"] = 47,
								["y"] = 1789,
							}, -- [1]
							{
								["name"] = "Dragon Flame",
								["icon"] = "spell_Drator_Marhal",
								["tier"] = 1,
								["column"] = 2,
								["rank"] = 1,
								["maxRank"] = 5,
								["spellId"] = 23887,
								["available"] = true,
								["x"] = 945,
								["y"] = 343,
							}, -- [2]
							{
								["name"] = "Helm Robe",
								["icon"] = "spell_Corcor_Xanpel",
								["tier"] = 1,
								["column"] = 3,
								["rank"] = 4,
								["maxRank"] = 5,
								["spellId"] = 25011,
								["available"] = true,
								["x"] = 1487,
								["y"] = 1897,
							}, -- [3]
							{
								["name"] = "Might Gauntlets",
								["icon"] = "spell_Marpel_Orcor",
								["tier"] = 1,
								["column"] = 4,
								["rank"] = 3,
								["maxRank"] = 5,
								["spellId"] = 13698,
								["available"] = false,
								["x"] = 1768,
								["y"] = 1372,
							}, -- [4]
							{
								["name"] = "Legplates Ancient",
								["icon"] = "spell_Marquin_Ithgar",
								["tier"] = 2,
								["column"] = 1,
								["rank"] = 2,
								["maxRank"] = 5,
								["spellId"] = 11659,
								["available"] = false,
								["x"] = 1438,
								["y"] = 16,
								["prereq"] = {
									["tier"] = 1,
									["column"] = 1,
								},
							}, -- [5]
						},
					}, -- [1]
					{
						["name"] = "Elkelwen",
						["points"] = 15,
						["talents"] = {
							{
								["name"] = "Belt Eternal",
								["icon"] = "spell_Garzul_Rosfen",
								["tier"] = 1,
								["column"] = 1,
								["rank"] = 4,
								["maxRank"] = 5,
								["spellId"] = 23044,
								["available"] = true,
								["x"] = 1649,
								["y"] = 786,
							}, -- [1]
							{
								["name"] = "of Legplates",
								["icon"] = "spell_Marwen_Haljor",
								["tier"] = 1,
								["column"] = 2,
								["rank"] = 5,
								["maxRank"] = 5,
								["spellId"] = 10398,
								["available"] = true,
								["x"] = 1923,
								["y"] = 1630,
							}, -- [2]
							{
								["name"] = "Eternal Shadow",
								["icon"] = "spell_Anros_Varlor",
								["tier"] = 1,
								["column"] = 3,
								["rank"] = 0,
								["maxRank"] = 5,
								["spellId"] = 27662,
								["available"] = true,
								["x"] = 1098,
								["y"] = 1691,
							}, -- [3]
							{
								["name"] = "Storm Eternal",
								["icon"] = "spell_Anxan_Nimkel",
								["tier"] = 1,
								["column"] = 4,
								["rank"] = 4,
								["maxRank"] = 5,
								["spellId"] = 10634,
								["available"] = true,
								["x"] = 384,
								["y"] = 1362,
							}, -- [4]
							{
								["name"] = "Ancient Helm",
								["icon"] = "spell_Annim_Wenan",
								["tier"] = 2,
								["column"] = 1,
								["rank"] = 3,
								["maxRank"] = 5,
								["spellId"] = 17460,
								["available"] = false,
								["x"] = 403,
								["y"] = 1245,
								["prereq"] = {
									["tier"] = 1,
									["column"] = 1,
								},
							}, -- [5]
						},
					}, -- [2]
				},
				["summary"] = "23/15",
				["total"] = 38,
			},
		},
		["Belhalith-Firemaw"] = {
			["name"] = "Belhalith",
			["realm"] = "Firemaw",
			["className"] = "Hunter",
			["specName"] = "Elquintor",
			["role"] = "DAMAGER",
			["level"] = 60,
			["race"] = "Troll",
			["exportedAt"] = "2024-06-01T19:05:00Z",
			["capturedAt"] = 1716794687,
			["source"] = "addon",
			["addonVersion"] = "0.18.2",
			["protocol"] = 1,
			["professions"] = {
				"Blacksmithing", -- [1]
			},
			["professionDetail"] = {
				{
					["name"] = "Blacksmithing",
					["icon"] = "trade_Pelvar",
					["skill"] = 300,
					["max"] = 300,
					["capturedAt"] = 1716942321,
					["recipes"] = {
						{
							["name"] = "Bracers Elements",
							["spellId"] = 8308,
							["itemId"] = 16651,
						}, -- [1]
						{
							["name"] = "Shadow Arcanist Robe",
							["spellId"] = 27870,
							["itemId"] = 8625,
						}, -- [2]
						{
							["name"] = "Arcanist Blade",
							["spellId"] = 6982,
						}, -- [3]
						{
							["name"] = "Blade Elements Fury",
							["spellId"] = 8643,
						}, -- [4]
					},
				}, -- [1]
			},
			["gear"] = {
				{
					["slot"] = "HEAD",
					["itemId"] = 23064,
					["name"] = "Giantstalker Bracers Might Flame Bracers",
					["quality"] = "a335ee",
					["itemLevel"] = 61,
				}, -- [1]
				{
					["slot"] = "NECK",
					["itemId"] = 7424,
					["name"] = "of Might Cloak Fury",
					["quality"] = "ff8000",
					["itemLevel"] = 57,
					["gems"] = {
						3485, -- [1]
					},
				}, -- [2]
				{
					["slot"] = "SHOULDER",
					["itemId"] = 20151,
					["name"] = "Bracers Might",
					["quality"] = "1eff00",
					["itemLevel"] = 55,
					["enchantId"] = 2599,
					["enchant"] = "+16 Sorcerer",
				}, -- [3]
				{
					["slot"] = "CHEST",
					["itemId"] = 7009,
					["name"] = "Flame Belt Shadow",
					["quality"] = "ff8000",
					["itemLevel"] = 82,
					["enchantId"] = 2357,
					["enchant"] = "+10 Cloak",
				}, -- [4]
				{
					["slot"] = "WAIST",
					["itemId"] = 8698,
					["name"] = "Cloak Fury Flame Shadow",
					["quality"] = "0070dd",
					["itemLevel"] = 59,
				}, -- [5]
				{
					["slot"] = "LEGS",
					["itemId"] = 23462,
					["name"] = "Eternal Cloak Arcanist",
					["quality"] = "0070dd",
					["itemLevel"] = 56,
				}, -- [6]
				{
					["slot"] = "FEET",
					["itemId"] = 19968,
					["name"] = "Blade Wisdom Gauntlets",
					["quality"] = "1eff00",
					["itemLevel"] = 61,
					["enchantId"] = 1874,
					["enchant"] = "+30 Shadow",
				}, -- [7]
				{
					["slot"] = "WRIST",
					["itemId"] = 3347,
					["name"] = "of the Wisdom Blade",
					["quality"] = "0070dd",
					["itemLevel"] = 72,
					["enchantId"] = 2093,
					["enchant"] = "+27 Bracers",
					["gems"] = {
						5011, -- [1]
					},
				}, -- [8]
				{
					["slot"] = "HANDS",
					["itemId"] = 10402,
					["name"] = "the Belt",
					["quality"] = "a335ee",
					["itemLevel"] = 59,
				}, -- [9]
				{
					["slot"] = "FINGER1",
					["itemId"] = 3414,
					["name"] = "Giantstalker Gauntlets Wisdom Bracers Robe",
					["quality"] = "a335ee",
					["itemLevel"] = 70,
				}, -- [10]
				{
					["slot"] = "FINGER2",
					["itemId"] = 3332,
					["name"] = "Robe Shadow Robe Bracers Shadow",
					["quality"] = "ff8000",
					["itemLevel"] = 61,
					["enchantId"] = 2167,
					["enchant"] = "+14 Wisdom",
				}, -- [11]
				{
					["slot"] = "TRINKET1",
					["itemId"] = 6317,
					["name"] = "Prophecy Blade Flame Elements Cloak",
					["quality"] = "1eff00",
					["itemLevel"] = 77,
					["gems"] = {
						7416, -- [1]
					},
				}, -- [12]
				{
					["slot"] = "TRINKET2",
					["itemId"] = 5755,
					["name"] = "Arcanist Giantstalker Prophecy",
					["quality"] = "a335ee",
					["itemLevel"] = 85,
					["gems"] = {
						17740, -- [1]
					},
				}, -- [13]
				{
					["slot"] = "BACK",
					["itemId"] = 6641,
					["name"] = "Fury Wisdom Flame Cloak",
					["quality"] = "0070dd",
					["itemLevel"] = 70,
					["enchantId"] = 2348,
					["enchant"] = "+9 of",
				}, -- [14]
				{
					["slot"] = "MAINHAND",
					["itemId"] = 17668,
					["name"] = "Fury Helm Belt Blade",
					["quality"] = "1eff00",
					["itemLevel"] = 83,
				}, -- [15]
				{
					["slot"] = "OFFHAND",
					["itemId"] = 7987,
					["name"] = "Sorcerer Belt Might",
					["quality"] = "1eff00",
					["itemLevel"] = 88,
					["enchantId"] = 2540,
					["enchant"] = "+27 Cloak",
				}, -- [16]
				{
					["slot"] = "RANGED",
					["itemId"] = 15738,
					["name"] = "Storm Sorcerer Cloak",
					["quality"] = "a335ee",
					["itemLevel"] = 71,
				}, -- [17]
			},
			["talents"] = {
				["trees"] = {
					{
						["name"] = "Nimcoror",
						["points"] = 25,
						["talents"] = {
							{
								["name"] = "Helm Sorcerer",
								["icon"] = "spell_Torzul_Xanquin",
								["tier"] = 1,
								["column"] = 1,
								["rank"] = 4,
								["maxRank"] = 5,
								["spellId"] = 24746,
								["available"] = false,
								["x"] = 1435,
								["y"] = 121,
							}, -- [1]
							{
								["name"] = "Wisdom Wisdom",
								["icon"] = "spell_Lorgar_Kelyor",
								["tier"] = 1,
								["column"] = 2,
								["rank"] = 2,
								["maxRank"] = 5,
								["spellId"] = 23093,
								["available"] = true,
								["x"] = 1000,
								["y"] = 1433,
							}, -- [2]
							{
								["name"] = "Ancient Blade",
								["icon"] = "spell_Yorith_Belhal",
								["tier"] = 1,
								["column"] = 3,
								["rank"] = 0,
								["maxRank"] = 5,
								["spellId"] = 29601,
								["available"] = true,
								["x"] = 1027,
								["y"] = 431,
							}, -- [3]
							{
								["name"] = "Blade Robe",
								["icon"] = "spell_Zuldra_Wenor",
								["tier"] = 1,
								["column"] = 4,
								["rank"] = 2,
								["maxRank"] = 5,
								["spellId"] = 12188,
								["available"] = false,
								["x"] = 1460,
								["y"] = 404,
							}, -- [4]
							{
								["name"] = "Wisdom Shadow",
								["icon"] = "spell_Ulwen_Silhal",
								["tier"] = 2,
								["column"] = 1,
								["rank"] = 1,
								["maxRank"] = 5,
								["spellId"] = 13325,
								["available"] = true,
								["x"] = 11,
								["y"] = 673,
								["prereq"] = {
									["tier"] = 1,
									["column"] = 1,
								},
							}, -- [5]
						},
					}, -- [1]
					{
						["name"] = "Drasilith",
						["points"] = 12,
						["talents"] = {
							{
								["name"] = "of Helm",
								["icon"] = "spell_Jorel_Silpel",
								["tier"] = 1,
								["column"] = 1,
								["rank"] = 5,
								["maxRank"] = 5,
								["spellId"] = 22461,
								["available"] = true,
								["x"] = 1328,
								["y"] = 1586,
							}, -- [1]
							{
								["name"] = "of Prophecy",
								["icon"] = "spell_Drasil_Kelquin",
								["tier"] = 1,
								["column"] = 2,
								["rank"] = 4,
								["maxRank"] = 5,
								["spellId"] = 10718,
								["available"] = false,
								["x"] = 450,
								["y"] = 1479,
							}, -- [2]
							{
								["name"] = "Ancient Storm",
								["icon"] = "spell_Elan_Rosul",
								["tier"] = 1,
								["column"] = 3,
								["rank"] = 2,
								["maxRank"] = 5,
								["spellId"] = 15908,
								["available"] = true,
								["x"] = 1522,
								["y"] = 1132,
							}, -- [3]
							{
								["name"] = "Robe Belt",
								["icon"] = "spell_Belxan_Lorcor",
								["tier"] = 1,
								["column"] = 4,
								["rank"] = 1,
								["maxRank"] = 5,
								["spellId"] = 29890,
								["available"] = true,
								["x"] = 43,
								["y"] = 1793,
							}, -- [4]
							{
								["name"] = "Elements Cloak",
								["icon"] = "spell_Jorel_Marmar",
								["tier"] = 2,
								["column"] = 1,
								["rank"] = 2,
								["maxRank"] = 5,
								["spellId"] = 10472,
								["available"] = true,
								["x"] = 20,
								["y"] = 1062,
								["prereq"] = {
									["tier"] = 1,
									["column"] = 1,
								},
							}, -- [5]
						},
					}, -- [2]
				},
				["summary"] = "25/12",
				["total"] = 37,
			},
		},
	},
	["professionDetail"] = {
		["Jordra-Firemaw"] = {
			["Alchemy"] = {
				["skill"] = 300,
				["max"] = 300,
				["capturedAt"] = 1717134845,
				["recipes"] = {
					{
						["name"] = "Bracers Belt Wisdom Flame",
						["spellId"] = 12410,
						["itemId"] = 18576,
					}, -- [1]
					{
						["name"] = "Bracers Blade Wisdom",
						["spellId"] = 3323,
					}, -- [2]
					{
						["name"] = "Flame Bracers the Cloak",
						["spellId"] = 22954,
						["itemId"] = 5183,
					}, -- [3]
					{
						["name"] = "Legplates Flame",
						["spellId"] = 15805,
						["itemId"] = 16306,
					}, -- [4]
				},
			},
		},
		["Belhalith-Firemaw"] = {
			["Blacksmithing"] = {
				["skill"] = 300,
				["max"] = 300,
				["capturedAt"] = 1716984507,
				["recipes"] = {
					{
						["name"] = "Prophecy Bracers Eternal",
						["spellId"] = 24361,
					}, -- [1]
					{
						["name"] = "Fury the",
						["spellId"] = 5677,
						["itemId"] = 19337,
					}, -- [2]
					{
						["name"] = "Eternal Giantstalker Cloak Wisdom",
						["spellId"] = 14253,
						["itemId"] = 2097,
					}, -- [3]
					{
						["name"] = "Eternal of Helm Flame",
						["spellId"] = 21712,
						["itemId"] = 8550,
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
				["level"] = 23,
				["className"] = "Mage",
				["zone"] = "Orgrimmar",
				["online"] = false,
			}, -- [1]
			{
				["name"] = "Ithnimfen",
				["rank"] = "Officer",
				["rankIndex"] = 1,
				["level"] = 32,
				["className"] = "Warlock",
				["zone"] = "Orgrimmar",
				["online"] = false,
			}, -- [2]
			{
				["name"] = "Yorbel",
				["rank"] = "Veteran",
				["rankIndex"] = 2,
				["level"] = 12,
				["className"] = "Warlock",
				["zone"] = "Naxxramas",
				["online"] = false,
			}, -- [3]
			{
				["name"] = "Garpelbel",
				["rank"] = "Raider",
				["rankIndex"] = 3,
				["level"] = 21,
				["className"] = "Paladin",
				["zone"] = "Orgrimmar",
				["online"] = false,
			}, -- [4]
			{
				["name"] = "Andra",
				["rank"] = "Member",
				["rankIndex"] = 4,
				["level"] = 21,
				["className"] = "Paladin",
				["zone"] = "Naxxramas",
				["online"] = false,
			}, -- [5]
			{
				["name"] = "Lorquinkel",
				["rank"] = "Initiate",
				["rankIndex"] = 5,
				["level"] = 49,
				["className"] = "Rogue",
				["zone"] = "Blackwing Lair",
				["online"] = true,
			}, -- [6]
			{
				["name"] = "Silxan",
				["rank"] = "Alt",
				["rankIndex"] = 6,
				["level"] = 6,
				["className"] = "Shaman",
				["zone"] = "Molten Core",
				["online"] = false,
			}, -- [7]
			{
				["name"] = "Marpelbel-Firemaw",
				["rank"] = "Guild Master",
				["rankIndex"] = 0,
				["level"] = 39,
				["className"] = "Rogue",
				["zone"] = "Zul'Gurub",
				["online"] = true,
			}, -- [8]
		},
	},
	["raids"] = {
		{
			["at"] = 1717268700,
			["size"] = 5,
			["zone"] = "Onyxia's Lair",
			["members"] = {
				{
					["name"] = "Ithfen-Firemaw",
					["className"] = "Paladin",
					["group"] = 1,
					["zone"] = "Onyxia's Lair",
					["online"] = true,
				}, -- [1]
				{
					["name"] = "Ithnimfen",
					["className"] = "Warrior",
					["group"] = 1,
					["zone"] = "Onyxia's Lair",
					["online"] = true,
				}, -- [2]
				{
					["name"] = "Yorbel",
					["className"] = "Warlock",
					["group"] = 1,
					["zone"] = "Onyxia's Lair",
					["online"] = true,
				}, -- [3]
				{
					["name"] = "Garpelbel",
					["className"] = "Warrior",
					["group"] = 1,
					["zone"] = "Onyxia's Lair",
					["online"] = true,
				}, -- [4]
				{
					["name"] = "Andra",
					["className"] = "Hunter",
					["group"] = 1,
					["zone"] = "Onyxia's Lair",
					["online"] = true,
				}, -- [5]
			},
		}, -- [1]
		{
			["at"] = 1717259700,
			["size"] = 5,
			["zone"] = "Molten Core",
			["members"] = {
				{
					["name"] = "Marpelbel-Firemaw",
					["className"] = "Warlock",
					["group"] = 1,
					["zone"] = "Molten Core",
					["online"] = true,
				}, -- [1]
				{
					["name"] = "Ithfen-Firemaw",
					["className"] = "Priest",
					["group"] = 1,
					["zone"] = "Molten Core",
					["online"] = true,
				}, -- [2]
				{
					["name"] = "Ithnimfen",
					["className"] = "Rogue",
					["group"] = 1,
					["zone"] = "Molten Core",
					["online"] = true,
				}, -- [3]
				{
					["name"] = "Yorbel",
					["className"] = "Rogue",
					["group"] = 1,
					["zone"] = "Molten Core",
					["online"] = true,
				}, -- [4]
				{
					["name"] = "Garpelbel",
					["className"] = "Paladin",
					["group"] = 1,
					["zone"] = "Molten Core",
					["online"] = true,
				}, -- [5]
			},
		}, -- [2]
	},
	["encounters"] = {
		{
			["at"] = 1717268700,
			["id"] = 633,
			["name"] = "Nefarian",
			["difficulty"] = 9,
			["size"] = 40,
			["kill"] = true,
			["zone"] = "Blackwing Lair",
		}, -- [1]
		{
			["at"] = 1717267500,
			["id"] = 671,
			["name"] = "Baron Geddon",
			["difficulty"] = 9,
			["size"] = 40,
			["kill"] = false,
			["zone"] = "Onyxia's Lair",
		}, -- [2]
		{
			["at"] = 1717266300,
			["id"] = 673,
			["name"] = "Garr",
			["difficulty"] = 9,
			["size"] = 40,
			["kill"] = true,
			["zone"] = "Eastern Plaguelands",
		}, -- [3]
	},
	["lootLog"] = {
		{
			["at"] = 1717268700,
			["player"] = "Silxan",
			["itemId"] = 22177,
			["itemName"] = "Gauntlets Blade Eternal Sorcerer Legplates",
			["boss"] = "Golemagg the Incinerator",
			["zone"] = "Stormwind City",
		}, -- [1]
		{
			["at"] = 1717268300,
			["player"] = "Marpelbel-Firemaw",
			["itemId"] = 14668,
			["itemName"] = "Bracers Flame",
			["boss"] = "Lucifron",
			["zone"] = "Molten Core",
		}, -- [2]
		{
			["at"] = 1717267900,
			["player"] = "Yorbel",
			["itemId"] = 10188,
			["itemName"] = "Giantstalker Gauntlets",
			["boss"] = "Onyxia",
			["zone"] = "Zul'Gurub",
		}, -- [3]
	},
	["drops"] = {
		["d1717268700d05300"] = {
			["dropId"] = "d1717268700d05300",
			["at"] = 1717268700,
			["itemId"] = 14957,
			["itemName"] = "Giantstalker Ancient Giantstalker Arcanist",
			["quality"] = 4,
			["boss"] = "Shazzrah",
			["source"] = "boss:Shazzrah",
			["awardedBy"] = "Jordra",
			["awardedAt"] = 1717268745,
		},
		["d1717268400a59401"] = {
			["dropId"] = "d1717268400a59401",
			["at"] = 1717268400,
			["itemId"] = 4048,
			["itemName"] = "Bracers Might Elements Storm Ancient",
			["quality"] = 4,
			["boss"] = "Golemagg the Incinerator",
			["source"] = "boss:Golemagg the Incinerator",
			["winner"] = "Lorquinkel",
			["winnerClass"] = "Warlock",
			["reason"] = "FREE_ROLL",
			["method"] = "master",
			["awardedBy"] = "Jordra",
			["awardedAt"] = 1717268445,
		},
		["d1717268100803002"] = {
			["dropId"] = "d1717268100803002",
			["at"] = 1717268100,
			["itemId"] = 20770,
			["itemName"] = "Arcanist Gauntlets Wisdom Legplates",
			["quality"] = 4,
			["boss"] = "Razorgore the Untamed",
			["source"] = "boss:Razorgore the Untamed",
			["awardedBy"] = "Jordra",
			["awardedAt"] = 1717268145,
		},
	},
	["awards"] = {
		{
			["at"] = 1717268700,
			["itemId"] = 23567,
			["itemName"] = "Elements the Sorcerer Blade Gauntlets",
			["player"] = "Silxan",
			["boss"] = "Vaelastrasz the Corrupt",
			["awardedBy"] = "Jordra",
			["method"] = "master",
		}, -- [1]
		{
			["at"] = 1717268200,
			["itemId"] = 3646,
			["itemName"] = "Robe Wisdom the Shadow Shadow",
			["player"] = "Ithfen-Firemaw",
			["boss"] = "Golemagg the Incinerator",
			["awardedBy"] = "Jordra",
			["method"] = "master",
		}, -- [2]
		{
			["at"] = 1717267700,
			["itemId"] = 2739,
			["itemName"] = "Might Flame Bracers Belt Arcanist",
			["player"] = "Yorbel",
			["boss"] = "Ragnaros",
			["awardedBy"] = "Jordra",
			["method"] = "master",
		}, -- [3]
	},
	["wishlist"] = {
		["jordra:12384"] = {
			["itemId"] = 12384,
			["name"] = "Cloak Arcanist Bracers Dragon",
			["priority"] = 1,
			["note"] = "needed for \"Shadow Cloak the\" set",
			["character"] = "Jordra",
			["at"] = 1716753169,
		},
		["jordra:22251"] = {
			["itemId"] = 22251,
			["name"] = "Giantstalker Fury Flame Elements Fury",
			["priority"] = 7,
			["character"] = "Jordra",
			["at"] = 1717046953,
		},
		["jordra:5075"] = {
			["itemId"] = 5075,
			["name"] = "Prophecy Shadow",
			["priority"] = 5,
			["note"] = "needed for \"the Flame Sorcerer\" set",
			["character"] = "Jordra",
			["at"] = 1717181980,
		},
	},
	["wishlistRemoved"] = {
	},
	["acks"] = {
		["a900000"] = 1717245876,
		["a900013"] = 1716681739,
		["a900026"] = 1716971625,
	},
	["inbox"] = {
		["receivedAt"] = 1717265100,
		["items"] = {
			{
				["id"] = "a900000",
				["kind"] = "assignment",
				["text"] = "Tank Baron Geddon\nthen move to Molten Core",
				["syncedAt"] = 1717265100,
			}, -- [1]
			{
				["id"] = "a900013",
				["kind"] = "assignment",
				["text"] = "Tank Lucifron\nthen move to Ironforge",
				["syncedAt"] = 1717265100,
			}, -- [2]
			{
				["id"] = "a900026",
				["kind"] = "assignment",
				["text"] = "Tank Majordomo Executus\nthen move to Ahn'Qiraj",
				["syncedAt"] = 1717265100,
			}, -- [3]
			{
				["id"] = "a900039",
				["kind"] = "assignment",
				["text"] = "Tank Razorgore the Untamed\nthen move to Molten Core",
				["syncedAt"] = 1717265100,
			}, -- [4]
			{
				["id"] = "a900052",
				["kind"] = "assignment",
				["text"] = "Tank Nefarian\nthen move to Zul'Gurub",
				["syncedAt"] = 1717265100,
			}, -- [5]
			{
				["id"] = "a900065",
				["kind"] = "assignment",
				["text"] = "Tank Onyxia\nthen move to Zul'Gurub",
				["syncedAt"] = 1717265100,
			}, -- [6]
			{
				["id"] = "a900078",
				["kind"] = "assignment",
				["text"] = "Tank Magmadar\nthen move to Onyxia's Lair",
				["syncedAt"] = 1717265100,
			}, -- [7]
			{
				["id"] = "a900091",
				["kind"] = "assignment",
				["text"] = "Tank Lucifron\nthen move to Orgrimmar",
				["syncedAt"] = 1717265100,
			}, -- [8]
			{
				["id"] = "a900104",
				["kind"] = "assignment",
				["text"] = "Tank Vaelastrasz the Corrupt\nthen move to Molten Core",
				["syncedAt"] = 1717265100,
			}, -- [9]
			{
				["id"] = "a900117",
				["kind"] = "assignment",
				["text"] = "Tank Onyxia\nthen move to Zul'Gurub",
				["syncedAt"] = 1717265100,
			}, -- [10]
			{
				["id"] = "a900130",
				["kind"] = "assignment",
				["text"] = "Tank Baron Geddon\nthen move to Ironforge",
				["syncedAt"] = 1717265100,
			}, -- [11]
			{
				["id"] = "a900143",
				["kind"] = "assignment",
				["text"] = "Tank Razorgore the Untamed\nthen move to Onyxia's Lair",
				["syncedAt"] = 1717265100,
			}, -- [12]
			{
				["id"] = "a900156",
				["kind"] = "assignment",
				["text"] = "Tank Vaelastrasz the Corrupt\nthen move to Onyxia's Lair",
				["syncedAt"] = 1717265100,
			}, -- [13]
			{
				["id"] = "a900169",
				["kind"] = "assignment",
				["text"] = "Tank Golemagg the Incinerator\nthen move to Orgrimmar",
				["syncedAt"] = 1717265100,
			}, -- [14]
			{
				["id"] = "a900182",
				["kind"] = "assignment",
				["text"] = "Tank Majordomo Executus\nthen move to Ironforge",
				["syncedAt"] = 1717265100,
			}, -- [15]
			{
				["id"] = "a900195",
				["kind"] = "assignment",
				["text"] = "Tank Majordomo Executus\nthen move to Onyxia's Lair",
				["syncedAt"] = 1717265100,
			}, -- [16]
			{
				["id"] = "a900208",
				["kind"] = "assignment",
				["text"] = "Tank Gehennas\nthen move to Molten Core",
				["syncedAt"] = 1717265100,
			}, -- [17]
			{
				["id"] = "a900221",
				["kind"] = "assignment",
				["text"] = "Tank Razorgore the Untamed\nthen move to Orgrimmar",
				["syncedAt"] = 1717265100,
			}, -- [18]
			{
				["id"] = "a900234",
				["kind"] = "assignment",
				["text"] = "Tank Baron Geddon\nthen move to Eastern Plaguelands",
				["syncedAt"] = 1717265100,
			}, -- [19]
			{
				["id"] = "a900247",
				["kind"] = "assignment",
				["text"] = "Tank Onyxia\nthen move to Ironforge",
				["syncedAt"] = 1717265100,
			}, -- [20]
		},
	},
	["log"] = {
		{
			["at"] = 1717268700,
			["text"] = "Captured Wisdom Storm Giantstalker Prophecy",
		}, -- [1]
		{
			["at"] = 1717268640,
			["text"] = "Captured the Giantstalker Might Dragon",
		}, -- [2]
		{
			["at"] = 1717268580,
			["text"] = "Captured Helm Eternal of Shadow",
		}, -- [3]
	},
}
