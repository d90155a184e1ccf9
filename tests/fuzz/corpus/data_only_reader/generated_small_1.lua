
ZestwickDB = {
	["schemaVersion"] = 2,
	["addonVersion"] = "0.18.2",
	["protocol"] = 1,
	["recipeFormat"] = 2,
	["wishlistModel"] = 2,
	["lastCaptureAt"] = 1717268640,
	["dataFileAt"] = 1717265100,
	["lastExportAt"] = 1717268580,
	["lastExportName"] = "Tortor-Firemaw",
	["lastCode"] = "!ZW1!Al1oWh+AKo7jxuIGcNsf31rnKE6tcXM1BY8GHjyB4eWz60l4QPvvMSSU/8biszrp7hH1zODT+Vd5hXyJx5ucAo+CLu4BQyRBTbSlLvWs7ameiXSvEC7iefww",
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
		["Tortor-Firemaw"] = {
			["name"] = "Tortor",
			["realm"] = "Firemaw",
			["className"] = "Rogue",
			["specName"] = "Joryordra",
			["role"] = "DAMAGER",
			["level"] = 60,
			["race"] = "Undead",
			["exportedAt"] = "2024-06-01T19:05:00Z",
			["capturedAt"] = 1716725446,
			["source"] = "addon",
			["addonVersion"] = "0.18.2",
			["protocol"] = 1,
			["professions"] = {
				"Alchemy", -- [1]
			},
			["professionDetail"] = {
				{
					["name"] = "Alchemy",
					["icon"] = "trade_Corul",
					["skill"] = 300,
					["max"] = 300,
					["capturedAt"] = 1716933063,
					["recipes"] = {
						{
							["name"] = "Belt Eternal Blade",
							["spellId"] = 26412,
							["itemId"] = 8104,
						}, -- [1]
						{
							["name"] = "Robe Helm",
							["spellId"] = 13275,
							["itemId"] = 23270,
						}, -- [2]
						{
							["name"] = "Might Ancient Sorcerer",
							["spellId"] = 28034,
						}, -- [3]
						{
							["name"] = "Elements Helm Sorcerer Flame",
							["spellId"] = 22907,
						}, -- [4]
					},
				}, -- [1]
			},
			["gear"] = {
				{
					["slot"] = "HEAD",
					["itemId"] = 8021,
					["name"] = "Ancient the Storm Giantstalker Eternal",
					["quality"] = "0070dd",
					["itemLevel"] = 76,
					["enchantId"] = 2326,
					["enchant"] = "+6 Might",
				}, -- [1]
				{
					["slot"] = "NECK",
					["itemId"] = 10136,
					["name"] = "Eternal the Legplates Dragon Robe",
					["quality"] = "0070dd",
					["itemLevel"] = 63,
					["enchantId"] = 1845,
					["enchant"] = "+18 Sorcerer",
				}, -- [2]
				{
					["slot"] = "SHOULDER",
					["itemId"] = 6585,
					["name"] = "Shadow Arcanist Wisdom Fury",
					["quality"] = "1eff00",
					["itemLevel"] = 66,
					["enchantId"] = 2397,
					["enchant"] = "+17 Giantstalker",
				}, -- [3]
				{
					["slot"] = "CHEST",
					["itemId"] = 14528,
					["name"] = "Dragon Ancient Dragon",
					["quality"] = "0070dd",
					["itemLevel"] = 75,
					["enchantId"] = 1854,
					["enchant"] = "+12 of",
					["gems"] = {
						12674, -- [1]
					},
				}, -- [4]
				{
					["slot"] = "WAIST",
					["itemId"] = 20705,
					["name"] = "Giantstalker of Sorcerer Arcanist Gauntlets",
					["quality"] = "ff8000",
					["itemLevel"] = 56,
					["enchantId"] = 2503,
					["enchant"] = "+20 of",
				}, -- [5]
				{
					["slot"] = "LEGS",
					["itemId"] = 18974,
					["name"] = "Belt Bracers Legplates Bracers Cloak",
					["quality"] = "a335ee",
					["itemLevel"] = 73,
				}, -- [6]
				{
					["slot"] = "FEET",
					["itemId"] = 12810,
					["name"] = "Ancient Gauntlets",
					["quality"] = "ff8000",
					["itemLevel"] = 56,
				}, -- [7]
				{
					["slot"] = "WRIST",
					["itemId"] = 12724,
					["name"] = "Eternal of",
					["quality"] = "ff8000",
					["itemLevel"] = 78,
				}, -- [8]
				{
					["slot"] = "HANDS",
					["itemId"] = 12852,
					["name"] = "Dragon Bracers Might",
					["quality"] = "1eff00",
					["itemLevel"] = 81,
					["enchantId"] = 2294,
					["enchant"] = "+12 Wisdom",
				}, -- [9]
				{
					["slot"] = "FINGER1",
					["itemId"] = 17311,
					["name"] = "Giantstalker Helm Elements",
					["quality"] = "1eff00",
					["itemLevel"] = 56,
					["enchantId"] = 1837,
					["enchant"] = "+19 of",
				}, -- [10]
				{
					["slot"] = "FINGER2",
					["itemId"] = 20344,
					["name"] = "Bracers Belt Elements Shadow",
					["quality"] = "1eff00",
					["itemLevel"] = 57,
				}, -- [11]
				{
					["slot"] = "TRINKET1",
					["itemId"] = 3466,
					["name"] = "Flame Dragon",
					["quality"] = "0070dd",
					["itemLevel"] = 79,
					["enchantId"] = 2182,
					["enchant"] = "+20 Prophecy",
				}, -- [12]
				{
					["slot"] = "TRINKET2",
					["itemId"] = 10866,
					["name"] = "Wisdom of",
					["quality"] = "1eff00",
					["itemLevel"] = 55,
					["enchantId"] = 1917,
					["enchant"] = "+26 the",
				}, -- [13]
				{
					["slot"] = "BACK",
					["itemId"] = 13773,
					["name"] = "Bracers Shadow Blade Wisdom",
					["quality"] = "ff8000",
					["itemLevel"] = 68,
					["enchantId"] = 2370,
					["enchant"] = "+24 Storm",
				}, -- [14]
				{
					["slot"] = "MAINHAND",
					["itemId"] = 23012,
					["name"] = "Wisdom Might Shadow Arcanist",
					["quality"] = "0070dd",
					["itemLevel"] = 75,
					["enchantId"] = 2381,
					["enchant"] = "+17 of",
					["gems"] = {
						16014, -- [1]
					},
				}, -- [15]
				{
					["slot"] = "OFFHAND",
					["itemId"] = 8823,
					["name"] = "Sorcerer Arcanist",
					["quality"] = "ff8000",
					["itemLevel"] = 86,
					["enchantId"] = 2514,
					["enchant"] = "+24 the",
					["gems"] = {
						12885, -- [1]
					},
				}, -- [16]
				{
					["slot"] = "RANGED",
					["itemId"] = 6220,
					["name"] = "Flame Sorcerer Robe Sorcerer Elements",
					["quality"] = "0070dd",
					["itemLevel"] = 81,
					["enchantId"] = 2086,
					["enchant"] = "+3 Giantstalker",
				}, -- [17]
			},
			["talents"] = {
				["trees"] = {
					{
						["name"] = "Lorkelpel",
						["points"] = 19,
						["talents"] = {
							{
								["name"] = "Helm Might",
								["icon"] = "spell_Wenul_Drahal",
								["tier"] = 1,
								["column"] = 1,
								["rank"] = 2,
								["maxRank"] = 5,
								["spellId"] = 10002,
								["available"] = false,
								["x"] = 339,
								["y"] = 263,
							}, -- [1]
							{
								["name"] = "Dragon Gauntlets",
								["icon"] = "spell_Yorpel_Zulith",
								["tier"] = 1,
								["column"] = 2,
								["rank"] = 5,
								["maxRank"] = 5,
								["spellId"] = 16412,
								["available"] = true,
								["x"] = 343,
								["y"] = 1370,
							}, -- [2]
							{
								["name"] = "Sorcerer Prophecy",
								["icon"] = "spell_Dravar_Quinwen",
								["tier"] = 1,
								["column"] = 3,
								["rank"] = 2,
								["maxRank"] = 5,
								["spellId"] = 16184,
								["available"] = false,
								["x"] = 1555,
								["y"] = 531,
							}, -- [3]
							{
								["name"] = "Blade Legplates",
								["icon"] = "spell_Wenith_Elnim",
								["tier"] = 1,
								["column"] = 4,
								["rank"] = 4,
								["maxRank"] = 5,
								["spellId"] = 19023,
								["available"] = false,
								["x"] = 810,
								["y"] = 1271,
							}, -- [4]
							{
								["name"] = "Dragon Legplates",
								["icon"] = "spell_Yorfen_Rosan",
								["tier"] = 2,
								["column"] = 1,
								["rank"] = 4,
								["maxRank"] = 5,
								["spellId"] = 25002,
								["available"] = false,
								["x"] = 138,
								["y"] = 74,
								["prereq"] = {
									["tier"] = 1,
									["column"] = 1,
								},
							}, -- [5]
						},
					}, -- [1]
					{
						["name"] = "Anbelnim",
						["points"] = 24,
						["talents"] = {
							{
								["name"] = "Shadow Dragon",
								["icon"] = "spell_Roshal_Halros",
								["tier"] = 1,
								["column"] = 1,
								["rank"] = 4,
								["maxRank"] = 5,
								["spellId"] = 28952,
								["available"] = true,
								["x"] = 1995,
								["y"] = 1171,
							}, -- [1]
							{
								["name"] = "Robe Dragon",
								["icon"] = "spell_Pelul_Eldra",
								["tier"] = 1,
								["column"] = 2,
								["rank"] = 0,
								["maxRank"] = 5,
								["spellId"] = 19245,
								["available"] = false,
								["x"] = 1590,
								["y"] = 1978,
							}, -- [2]
							{
								["name"] = "Sorcerer the",
								["icon"] = "spell_Zulvar_Beljor",
								["tier"] = 1,
								["column"] = 3,
								["rank"] = 1,
								["maxRank"] = 5,
								["spellId"] = 23986,
								["available"] = false,
								["x"] = 16,
								["y"] = 1284,
							}, -- [3]
							{
								["name"] = "Prophecy Gauntlets",
								["icon"] = "spell_Kelnim_Torel",
								["tier"] = 1,
								["column"] = 4,
								["rank"] = 4,
								["maxRank"] = 5,
								["spellId"] = 20618,
								["available"] = false,
								["x"] = 1321,
								["y"] = 237,
							}, -- [4]
							{
								["name"] = "Giantstalker Prophecy",
								["icon"] = "spell_Rosfen_Joror",
								["tier"] = 2,
								["column"] = 1,
								["rank"] = 3,
								["maxRank"] = 5,
								["spellId"] = 19897,
								["available"] = false,
								["x"] = 1604,
								["y"] = 1409,
								["prereq"] = {
									["tier"] = 1,
									["column"] = 1,
								},
							}, -- [5]
						},
					}, -- [2]
				},
				["summary"] = "19/24",
				["total"] = 43,
			},
		},
		["Ordrafen-Firemaw"] = {
			["name"] = "Ordrafen",
			["realm"] = "Firemaw",
			["className"] = "Mage",
			["specName"] = "Zulanan",
			["role"] = "DAMAGER",
			["level"] = 60,
			["race"] = "Tauren",
			["exportedAt"] = "2024-06-01T19:05:00Z",
			["capturedAt"] = 1717096479,
			["source"] = "addon",
			["addonVersion"] = "0.18.2",
			["protocol"] = 1,
			["professions"] = {
				"Blacksmithing", -- [1]
			},
			["professionDetail"] = {
				{
					["name"] = "Blacksmithing",
					["icon"] = "trade_Roshal",
					["skill"] = 300,
					["max"] = 300,
					["capturedAt"] = 1716859279,
					["recipes"] = {
						{
							["name"] = "Robe Bracers the Giantstalker",
							["spellId"] = 20446,
						}, -- [1]
						{
							["name"] = "Dragon Prophecy Dragon Shadow",
							["spellId"] = 14040,
							["itemId"] = 23064,
						}, -- [2]
						{
							["name"] = "Bracers Blade",
							["spellId"] = 13616,
							["itemId"] = 17511,
						}, -- [3]
						{
							["name"] = "Sorcerer Eternal Prophecy",
							["spellId"] = 12495,
						}, -- [4]
					},
				}, -- [1]
			},
			["gear"] = {
				{
					["slot"] = "HEAD",
					["itemId"] = 10925,
					["name"] = "Blade Belt",
					["quality"] = "0070dd",
					["itemLevel"] = 85,
					["enchantId"] = 1812,
					["enchant"] = "+14 Gauntlets",
					["gems"] = {
						14929, -- [1]
					},
				}, -- [1]
				{
					["slot"] = "NECK",
					["itemId"] = 14785,
					["name"] = "Prophecy of Giantstalker",
					["quality"] = "a335ee",
					["itemLevel"] = 83,
					["enchantId"] = 2257,
					["enchant"] = "+10 Might",
				}, -- [2]
				{
					["slot"] = "SHOULDER",
					["itemId"] = 7220,
					["name"] = "Wisdom Helm Flame the Ancient",
					["quality"] = "a335ee",
					["itemLevel"] = 78,
				}, -- [3]
				{
					["slot"] = "CHEST",
					["itemId"] = 15917,
					["name"] = "Storm Prophecy Helm Flame Fury",
					["quality"] = "0070dd",
					["itemLevel"] = 55,
					["enchantId"] = 2219,
					["enchant"] = "+3 Shadow",
					["gems"] = {
						22430, -- [1]
					},
				}, -- [4]
				{
					["slot"] = "WAIST",
					["itemId"] = 12588,
					["name"] = "Gauntlets Storm Prophecy Helm Wisdom",
					["quality"] = "a335ee",
					["itemLevel"] = 86,
				}, -- [5]
				{
					["slot"] = "LEGS",
					["itemId"] = 10875,
					["name"] = "Prophecy Helm Ancient Sorcerer",
					["quality"] = "ff8000",
					["itemLevel"] = 65,
					["enchantId"] = 2504,
					["enchant"] = "+14 Cloak",
				}, -- [6]
				{
					["slot"] = "FEET",
					["itemId"] = 23515,
					["name"] = "Helm the of Helm",
					["quality"] = "a335ee",
					["itemLevel"] = 85,
				}, -- [7]
				{
					["slot"] = "WRIST",
					["itemId"] = 9428,
					["name"] = "Blade Legplates Gauntlets Ancient",
					["quality"] = "a335ee",
					["itemLevel"] = 86,
				}, -- [8]
				{
					["slot"] = "HANDS",
					["itemId"] = 18091,
					["name"] = "Dragon Shadow Dragon Robe",
					["quality"] = "0070dd",
					["itemLevel"] = 77,
					["enchantId"] = 2026,
					["enchant"] = "+23 Sorcerer",
					["gems"] = {
						19346, -- [1]
					},
				}, -- [9]
				{
					["slot"] = "FINGER1",
					["itemId"] = 22651,
					["name"] = "Robe Might",
					["quality"] = "ff8000",
					["itemLevel"] = 80,
				}, -- [10]
				{
					["slot"] = "FINGER2",
					["itemId"] = 23089,
					["name"] = "Prophecy Elements Fury Elements Wisdom",
					["quality"] = "0070dd",
					["itemLevel"] = 72,
				}, -- [11]
				{
					["slot"] = "TRINKET1",
					["itemId"] = 21253,
					["name"] = "Elements Fury Gauntlets Wisdom Might",
					["quality"] = "1eff00",
					["itemLevel"] = 64,
					["enchantId"] = 2539,
					["enchant"] = "+20 Fury",
				}, -- [12]
				{
					["slot"] = "TRINKET2",
					["itemId"] = 8350,
					["name"] = "Legplates Flame Gauntlets Fury",
					["quality"] = "0070dd",
					["itemLevel"] = 83,
					["enchantId"] = 2334,
					["enchant"] = "+18 Sorcerer",
					["gems"] = {
						9805, -- [1]
					},
				}, -- [13]
				{
					["slot"] = "BACK",
					["itemId"] = 13837,
					["name"] = "Shadow the Arcanist Robe",
					["quality"] = "0070dd",
					["itemLevel"] = 80,
				}, -- [14]
				{
					["slot"] = "MAINHAND",
					["itemId"] = 14975,
					["name"] = "Dragon Prophecy Eternal",
					["quality"] = "1eff00",
					["itemLevel"] = 72,
					["gems"] = {
						17862, -- [1]
					},
				}, -- [15]
				{
					["slot"] = "OFFHAND",
					["itemId"] = 15441,
					["name"] = "Elements Might Arcanist Storm Prophecy",
					["quality"] = "a335ee",
					["itemLevel"] = 64,
					["enchantId"] = 2420,
					["enchant"] = "+28 Fury",
				}, -- [16]
				{
					["slot"] = "RANGED",
					["itemId"] = 7011,
					["name"] = "Elements Storm Fury",
					["quality"] = "1eff00",
					["itemLevel"] = 77,
				}, -- [17]
			},
			["talents"] = {
				["trees"] = {
					{
						["name"] = "Corkelgar",
						["points"] = 31,
						["talents"] = {
							{
								["name"] = "Helm Arcanist",
								["icon"] = "spell_Corpel_Zulzul",
								["tier"] = 1,
								["column"] = 1,
								["rank"] = 1,
								["maxRank"] = 5,
								["spellId"] = 13476,
								["available"] = false,
								["x"] = 1969,
								["y"] = 182,
							}, -- [1]
							{
								["name"] = "Dragon Gauntlets",
								["icon"] = "spell_Orvar_Torjor",
								["tier"] = 1,
								["column"] = 2,
								["rank"] = 2,
								["maxRank"] = 5,
								["spellId"] = 28483,
								["available"] = true,
								["x"] = 1851,
								["y"] = 871,
							}, -- [2]
							{
								["name"] = "Ancient Fury",
								["icon"] = "spell_Ansil_Garith",
								["tier"] = 1,
								["column"] = 3,
								["rank"] = 3,
								["maxRank"] = 5,
								["spellId"] = 20282,
								["available"] = false,
								["x"] = 1260,
								["y"] = 1157,
							}, -- [3]
							{
								["name"] = "Belt Gauntlets",
								["icon"] = "spell_Marith_Corith",
								["tier"] = 1,
								["column"] = 4,
								["rank"] = 1,
								["maxRank"] = 5,
								["spellId"] = 13143,
								["available"] = true,
								["x"] = 48,
								["y"] = 1428,
							}, -- [4]
							{
								["name"] = "Eternal Belt",
								["icon"] = "spell_Rosgar_Jorwen",
								["tier"] = 2,
								["column"] = 1,
								["rank"] = 1,
								["maxRank"] = 5,
								["spellId"] = 29062,
								["available"] = true,
								["x"] = 772,
								["y"] = 557,
								["prereq"] = {
									["tier"] = 1,
									["column"] = 1,
								},
							}, -- [5]
						},
					}, -- [1]
					{
						["name"] = "Lorpelvar",
						["points"] = 11,
						["talents"] = {
							{
								["name"] = "Prophecy Eternal",
								["icon"] = "spell_Nimith_Nimzul",
								["tier"] = 1,
								["column"] = 1,
								["rank"] = 4,
								["maxRank"] = 5,
								["spellId"] = 27463,
								["available"] = true,
								["x"] = 662,
								["y"] = 351,
							}, -- [1]
							{
								["name"] = "Storm Robe",
								["icon"] = "spell_Draxan_Yortor",
								["tier"] = 1,
								["column"] = 2,
								["rank"] = 3,
								["maxRank"] = 5,
								["spellId"] = 22475,
								["available"] = false,
								["x"] = 1762,
								["y"] = 524,
							}, -- [2]
							{
								["name"] = "Fury Sorcerer",
								["icon"] = "spell_Garzul_Nimcor",
								["tier"] = 1,
								["column"] = 3,
								["rank"] = 0,
								["maxRank"] = 5,
								["spellId"] = 26091,
								["available"] = false,
								["x"] = 1125,
								["y"] = 1115,
							}, -- [3]
							{
								["name"] = "Arcanist Wisdom",
								["icon"] = "spell_Zulxan_Yorfen",
								["tier"] = 1,
								["column"] = 4,
								["rank"] = 1,
								["maxRank"] = 5,
								["spellId"] = 17848,
								["available"] = true,
								["x"] = 1239,
								["y"] = 1477,
							}, -- [4]
							{
								["name"] = "Storm Legplates",
								["icon"] = "spell_Yorros_Zulxan",
								["tier"] = 2,
								["column"] = 1,
								["rank"] = 5,
								["maxRank"] = 5,
								["spellId"] = 23660,
								["available"] = true,
								["x"] = 1949,
								["y"] = 440,
								["prereq"] = {
									["tier"] = 1,
									["column"] = 1,
								},
							}, -- [5]
						},
					}, -- [2]
				},
				["summary"] = "31/11",
				["total"] = 42,
			},
		},
	},
	["professionDetail"] = {
		["Tortor-Firemaw"] = {
			["Alchemy"] = {
				["skill"] = 300,
				["max"] = 300,
				["capturedAt"] = 1716811550,
				["recipes"] = {
					{
						["name"] = "Wisdom Legplates",
						["spellId"] = 22130,
						["itemId"] = 6191,
					}, -- [1]
					{
						["name"] = "Prophecy Shadow Fury Blade",
						["spellId"] = 12439,
						["itemId"] = 7674,
					}, -- [2]
					{
						["name"] = "Fury Bracers",
						["spellId"] = 24310,
						["itemId"] = 9830,
					}, -- [3]
					{
						["name"] = "Might Blade Prophecy",
						["spellId"] = 7007,
						["itemId"] = 11415,
					}, -- [4]
				},
			},
		},
		["Ordrafen-Firemaw"] = {
			["Blacksmithing"] = {
				["skill"] = 300,
				["max"] = 300,
				["capturedAt"] = 1717242748,
				["recipes"] = {
					{
						["name"] = "Storm Cloak Arcanist",
						["spellId"] = 9079,
						["itemId"] = 23598,
					}, -- [1]
					{
						["name"] = "Eternal Bracers Cloak",
						["spellId"] = 16283,
						["itemId"] = 19229,
					}, -- [2]
					{
						["name"] = "Might Belt the",
						["spellId"] = 5586,
						["itemId"] = 23141,
					}, -- [3]
					{
						["name"] = "Cloak Shadow",
						["spellId"] = 8679,
						["itemId"] = 6316,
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
				["level"] = 24,
				["className"] = "Shaman",
				["zone"] = "Stormwind City",
				["online"] = false,
			}, -- [1]
			{
				["name"] = "Ithnimfen",
				["rank"] = "Officer",
				["rankIndex"] = 1,
				["level"] = 9,
				["className"] = "Druid",
				["zone"] = "Onyxia's Lair",
				["online"] = false,
			}, -- [2]
			{
				["name"] = "Yorbel",
				["rank"] = "Veteran",
				["rankIndex"] = 2,
				["level"] = 22,
				["className"] = "Priest",
				["zone"] = "Ahn'Qiraj",
				["online"] = false,
			}, -- [3]
			{
				["name"] = "Garpelbel",
				["rank"] = "Raider",
				["rankIndex"] = 3,
				["level"] = 55,
				["className"] = "Hunter",
				["zone"] = "Molten Core",
				["online"] = false,
			}, -- [4]
			{
				["name"] = "Andra",
				["rank"] = "Member",
				["rankIndex"] = 4,
				["level"] = 33,
				["className"] = "Druid",
				["zone"] = "Zul'Gurub",
				["online"] = false,
			}, -- [5]
			{
				["name"] = "Lorquinkel",
				["rank"] = "Initiate",
				["rankIndex"] = 5,
				["level"] = 48,
				["className"] = "Warrior",
				["zone"] = "Naxxramas",
				["online"] = true,
			}, -- [6]
			{
				["name"] = "Silxan",
				["rank"] = "Alt",
				["rankIndex"] = 6,
				["level"] = 15,
				["className"] = "Warrior",
				["zone"] = "Blackwing Lair",
				["online"] = true,
			}, -- [7]
			{
				["name"] = "Marpelbel-Firemaw",
				["rank"] = "Guild Master",
				["rankIndex"] = 0,
				["level"] = 42,
				["className"] = "Rogue",
				["zone"] = "Ironforge",
				["online"] = false,
			}, -- [8]
		},
	},
	["raids"] = {
		{
			["at"] = 1717268700,
			["size"] = 5,
			["zone"] = "Stormwind City",
			["members"] = {
				{
					["name"] = "Ithfen-Firemaw",
					["className"] = "Druid",
					["group"] = 1,
					["zone"] = "Stormwind City",
					["online"] = true,
				}, -- [1]
				{
					["name"] = "Ithnimfen",
					["className"] = "Warrior",
					["group"] = 1,
					["zone"] = "Stormwind City",
					["online"] = true,
				}, -- [2]
				{
					["name"] = "Yorbel",
					["className"] = "Warrior",
					["group"] = 1,
					["zone"] = "Stormwind City",
					["online"] = true,
				}, -- [3]
				{
					["name"] = "Garpelbel",
					["className"] = "Paladin",
					["group"] = 1,
					["zone"] = "Stormwind City",
					["online"] = true,
				}, -- [4]
				{
					["name"] = "Andra",
					["className"] = "Druid",
					["group"] = 1,
					["zone"] = "Stormwind City",
					["online"] = true,
				}, -- [5]
			},
		}, -- [1]
		{
			["at"] = 1717259700,
			["size"] = 5,
			["zone"] = "Ahn'Qiraj",
			["members"] = {
				{
					["name"] = "Marpelbel-Firemaw",
					["className"] = "Hunter",
					["group"] = 1,
					["zone"] = "Ahn'Qiraj",
					["online"] = true,
				}, -- [1]
				{
					["name"] = "Ithfen-Firemaw",
					["className"] = "Mage",
					["group"] = 1,
					["zone"] = "Ahn'Qiraj",
					["online"] = true,
				}, -- [2]
				{
					["name"] = "Ithnimfen",
					["className"] = "Druid",
					["group"] = 1,
					["zone"] = "Ahn'Qiraj",
					["online"] = true,
				}, -- [3]
				{
					["name"] = "Yorbel",
					["className"] = "Hunter",
					["group"] = 1,
					["zone"] = "Ahn'Qiraj",
					["online"] = true,
				}, -- [4]
				{
					["name"] = "Garpelbel",
					["className"] = "Shaman",
					["group"] = 1,
					["zone"] = "Ahn'Qiraj",
					["online"] = true,
				}, -- [5]
			},
		}, -- [2]
	},
	["encounters"] = {
		{
			["at"] = 1717268700,
			["id"] = 642,
			["name"] = "Lucifron",
			["difficulty"] = 9,
			["size"] = 40,
			["kill"] = false,
			["zone"] = "Orgrimmar",
		}, -- [1]
		{
			["at"] = 1717267500,
			["id"] = 679,
			["name"] = "Gehennas",
			["difficulty"] = 9,
			["size"] = 40,
			["kill"] = true,
			["zone"] = "Zul'Gurub",
		}, -- [2]
		{
			["at"] = 1717266300,
			["id"] = 700,
			["name"] = "Gehennas",
			["difficulty"] = 9,
			["size"] = 40,
			["kill"] = false,
			["zone"] = "Orgrimmar",
		}, -- [3]
	},
	["lootLog"] = {
		{
			["at"] = 1717268700,
			["player"] = "Garpelbel",
			["itemId"] = 5884,
			["itemName"] = "Fury of Flame",
			["boss"] = "Onyxia",
			["zone"] = "Onyxia's Lair",
		}, -- [1]
		{
			["at"] = 1717268300,
			["player"] = "Garpelbel",
			["itemId"] = 13794,
			["itemName"] = "Legplates Flame",
			["boss"] = "Majordomo Executus",
			["zone"] = "Eastern Plaguelands",
		}, -- [2]
		{
			["at"] = 1717267900,
			["player"] = "Silxan",
			["itemId"] = 4456,
			["itemName"] = "of Shadow",
			["boss"] = "Ragnaros",
			["zone"] = "Eastern Plaguelands",
		}, -- [3]
	},
	["drops"] = {
		["d1717268700f31000"] = {
			["dropId"] = "d1717268700f31000",
			["at"] = 1717268700,
			["itemId"] = 9926,
			["itemName"] = "Ancient Dragon",
			["quality"] = 4,
			["boss"] = "Gehennas",
			["winner"] = "Garpelbel",
			["winnerClass"] = "Warrior",
			["reason"] = "DISENCHANT",
			["method"] = "announce",
			["awardedBy"] = "Tortor",
			["awardedAt"] = 1717268745,
		},
		["d1717268400afe701"] = {
			["dropId"] = "d1717268400afe701",
			["at"] = 1717268400,
			["itemId"] = 13727,
			["itemName"] = "the Storm Might Might Prophecy",
			["quality"] = 4,
			["boss"] = "Gehennas",
			["source"] = "boss:Gehennas",
			["winner"] = "Garpelbel",
			["winnerClass"] = "Mage",
			["reason"] = "COUNCIL",
			["method"] = "master",
			["awardedBy"] = "Tortor",
			["awardedAt"] = 1717268445,
		},
		["d171726810007af02"] = {
			["dropId"] = "d171726810007af02",
			["at"] = 1717268100,
			["itemId"] = 11804,
			["itemName"] = "Ancient Arcanist",
			["quality"] = 4,
			["boss"] = "Nefarian",
			["source"] = "boss:Nefarian",
			["winner"] = "Silxan",
			["winnerClass"] = "Hunter",
			["reason"] = "DISENCHANT",
			["method"] = "master",
			["awardedBy"] = "Tortor",
			["awardedAt"] = 1717268145,
		},
	},
	["awards"] = {
		{
			["at"] = 1717268700,
			["itemId"] = 21475,
			["itemName"] = "Sorcerer Prophecy Gauntlets Blade Sorcerer",
			["player"] = "Ithnimfen",
			["boss"] = "Golemagg the Incinerator",
			["awardedBy"] = "Tortor",
			["method"] = "master",
		}, -- [1]
		{
			["at"] = 1717268200,
			["itemId"] = 20054,
			["itemName"] = "Sorcerer Eternal the Gauntlets",
			["player"] = "Yorbel",
			["boss"] = "Gehennas",
			["awardedBy"] = "Tortor",
			["method"] = "master",
		}, -- [2]
		{
			["at"] = 1717267700,
			["itemId"] = 9684,
			["itemName"] = "Arcanist Ancient",
			["player"] = "Lorquinkel",
			["boss"] = "Golemagg the Incinerator",
			["awardedBy"] = "Tortor",
			["method"] = "announce",
		}, -- [3]
	},
	["wishlist"] = {
		["tortor:16812"] = {
			["itemId"] = 16812,
			["name"] = "Shadow Arcanist Arcanist Bracers Fury",
			["priority"] = 3,
			["character"] = "Tortor",
			["at"] = 1717186367,
		},
		["tortor:12425"] = {
			["itemId"] = 12425,
			["name"] = "Robe Robe Bracers",
			["priority"] = 3,
			["character"] = "Tortor",
			["at"] = 1717016012,
		},
		["tortor:10730"] = {
			["itemId"] = 10730,
			["name"] = "Elements Belt",
			["priority"] = 9,
			["note"] = "needed for \"the Dragon Arcanist\" set",
			["character"] = "Tortor",
			["at"] = 1716894042,
		},
	},
	["wishlistRemoved"] = {
	},
	["acks"] = {
		["a900000"] = 1717240111,
		["a900013"] = 1716715530,
		["a900026"] = 1717141314,
	},
	["inbox"] = {
		["receivedAt"] = 1717265100,
		["items"] = {
			{
				["id"] = "a900000",
				["kind"] = "assignment",
				["text"] = "Tank Onyxia\nthen move to Molten Core",
				["syncedAt"] = 1717265100,
			}, -- [1]
			{
				["id"] = "a900013",
				["kind"] = "assignment",
				["text"] = "Tank Vaelastrasz the Corrupt\nthen move to Zul'Gurub",
				["syncedAt"] = 1717265100,
			}, -- [2]
			{
				["id"] = "a900026",
				["kind"] = "assignment",
				["text"] = "Tank Onyxia\nthen move to Stormwind City",
				["syncedAt"] = 1717265100,
			}, -- [3]
			{
				["id"] = "a900039",
				["kind"] = "assignment",
				["text"] = "Tank Onyxia\nthen move to Eastern Plaguelands",
				["syncedAt"] = 1717265100,
			}, -- [4]
			{
				["id"] = "a900052",
				["kind"] = "assignment",
				["text"] = "Tank Majordomo Executus\nthen move to Molten Core",
				["syncedAt"] = 1717265100,
			}, -- [5]
			{
				["id"] = "a900065",
				["kind"] = "assignment",
				["text"] = "Tank Vaelastrasz the Corrupt\nthen move to Zul'Gurub",
				["syncedAt"] = 1717265100,
			}, -- [6]
			{
				["id"] = "a900078",
				["kind"] = "assignment",
				["text"] = "Tank Shazzrah\nthen move to Orgrimmar",
				["syncedAt"] = 1717265100,
			}, -- [7]
			{
				["id"] = "a900091",
				["kind"] = "assignment",
				["text"] = "Tank Razorgore the Untamed\nthen move to Molten Core",
				["syncedAt"] = 1717265100,
			}, -- [8]
			{
				["id"] = "a900104",
				["kind"] = "assignment",
				["text"] = "Tank Shazzrah\nthen move to Blackwing Lair",
				["syncedAt"] = 1717265100,
			}, -- [9]
			{
				["id"] = "a900117",
				["kind"] = "assignment",
				["text"] = "Tank Nefarian\nthen move to Ironforge",
				["syncedAt"] = 1717265100,
			}, -- [10]
			{
				["id"] = "a900130",
				["kind"] = "assignment",
				["text"] = "Tank Magmadar\nthen move to Onyxia's Lair",
				["syncedAt"] = 1717265100,
			}, -- [11]
			{
				["id"] = "a900143",
				["kind"] = "assignment",
				["text"] = "Tank Ragnaros\nthen move to Molten Core",
				["syncedAt"] = 1717265100,
			}, -- [12]
			{
				["id"] = "a900156",
				["kind"] = "assignment",
				["text"] = "Tank Baron Geddon\nthen move to Ahn'Qiraj",
				["syncedAt"] = 1717265100,
			}, -- [13]
			{
				["id"] = "a900169",
				["kind"] = "assignment",
				["text"] = "Tank Magmadar\nthen move to Onyxia's Lair",
				["syncedAt"] = 1717265100,
			}, -- [14]
			{
				["id"] = "a900182",
				["kind"] = "assignment",
				["text"] = "Tank Magmadar\nthen move to Eastern Plaguelands",
				["syncedAt"] = 1717265100,
			}, -- [15]
			{
				["id"] = "a900195",
				["kind"] = "assignment",
				["text"] = "Tank Lucifron\nthen move to Ironforge",
				["syncedAt"] = 1717265100,
			}, -- [16]
			{
				["id"] = "a900208",
				["kind"] = "assignment",
				["text"] = "Tank Onyxia\nthen move to Molten Core",
				["syncedAt"] = 1717265100,
			}, -- [17]
			{
				["id"] = "a900221",
				["kind"] = "assignment",
				["text"] = "Tank Garr\nthen move to Stormwind City",
				["syncedAt"] = 1717265100,
			}, -- [18]
			{
				["id"] = "a900234",
				["kind"] = "assignment",
				["text"] = "Tank Baron Geddon\nthen move to Onyxia's Lair",
				["syncedAt"] = 1717265100,
			}, -- [19]
			{
				["id"] = "a900247",
				["kind"] = "assignment",
				["text"] = "Tank Shazzrah\nthen move to Ironforge",
				["syncedAt"] = 1717265100,
			}, -- [20]
		},
	},
	["log"] = {
		{
			["at"] = 1717268700,
			["text"] = "Captured Prophecy Fury Ancient Blade",
		}, -- [1]
		{
			["at"] = 1717268640,
			["text"] = "Captured the Eternal Eternal Might",
		}, -- [2]
		{
			["at"] = 1717268580,
			["text"] = "Captured Arcanist Gauntlets Dragon Storm",
		}, -- [3]
	},
}
