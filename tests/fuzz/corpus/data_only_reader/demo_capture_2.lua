
ZestwickDB = {
	["acks"] = {
	},
	["addonVersion"] = "0.18.2",
	["awards"] = {
		{
			["at"] = 1796938300,
			["awardedBy"] = "Brakka",
			["boss"] = "Garr",
			["itemId"] = 18820,
			["itemName"] = "Talisman of Ephemeral Power",
			["method"] = "master",
			["player"] = "Ilyndra",
		}, -- [1]
	},
	["characters"] = {
		["Brakka-Firemaw"] = {
			["addonVersion"] = "0.18.2",
			["capturedAt"] = 1797292710,
			["className"] = "Warrior",
			["exportedAt"] = "2026-12-14T23:58:30Z",
			["gear"] = {
				{
					["itemId"] = 16866,
					["itemLevel"] = 66,
					["name"] = "Helm of Might",
					["quality"] = "a335ee",
					["slot"] = "HEAD",
				}, -- [1]
				{
					["itemId"] = 17065,
					["itemLevel"] = 68,
					["name"] = "Medallion of Steadfast Might",
					["quality"] = "a335ee",
					["slot"] = "NECK",
				}, -- [2]
				{
					["itemId"] = 16868,
					["itemLevel"] = 66,
					["name"] = "Pauldrons of Might",
					["quality"] = "a335ee",
					["slot"] = "SHOULDER",
				}, -- [3]
				{
					["itemId"] = 17107,
					["itemLevel"] = 73,
					["name"] = "Dragon's Blood Cape",
					["quality"] = "a335ee",
					["slot"] = "BACK",
				}, -- [4]
				{
					["itemId"] = 16865,
					["itemLevel"] = 66,
					["name"] = "Breastplate of Might",
					["quality"] = "a335ee",
					["slot"] = "CHEST",
				}, -- [5]
				{
					["itemId"] = 16861,
					["itemLevel"] = 66,
					["name"] = "Bracers of Might",
					["quality"] = "a335ee",
					["slot"] = "WRIST",
				}, -- [6]
				{
					["itemId"] = 16863,
					["itemLevel"] = 66,
					["name"] = "Gauntlets of Might",
					["quality"] = "a335ee",
					["slot"] = "HANDS",
				}, -- [7]
				{
					["itemId"] = 16864,
					["itemLevel"] = 66,
					["name"] = "Belt of Might",
					["quality"] = "a335ee",
					["slot"] = "WAIST",
				}, -- [8]
				{
					["itemId"] = 16867,
					["itemLevel"] = 66,
					["name"] = "Legplates of Might",
					["quality"] = "a335ee",
					["slot"] = "LEGS",
				}, -- [9]
				{
					["itemId"] = 16862,
					["itemLevel"] = 66,
					["name"] = "Sabatons of Might",
					["quality"] = "a335ee",
					["slot"] = "FEET",
				}, -- [10]
				{
					["itemId"] = 17063,
					["itemLevel"] = 78,
					["name"] = "Band of Accuria",
					["quality"] = "a335ee",
					["slot"] = "FINGER1",
				}, -- [11]
				{
					["itemId"] = 18821,
					["itemLevel"] = 67,
					["name"] = "Quick Strike Ring",
					["quality"] = "a335ee",
					["slot"] = "FINGER2",
				}, -- [12]
				{
					["itemId"] = 13966,
					["itemLevel"] = 63,
					["name"] = "Mark of Tyranny",
					["quality"] = "0070dd",
					["slot"] = "TRINKET1",
				}, -- [13]
				{
					["itemId"] = 11810,
					["itemLevel"] = 63,
					["name"] = "Force of Will",
					["quality"] = "0070dd",
					["slot"] = "TRINKET2",
				}, -- [14]
				{
					["itemId"] = 17068,
					["itemLevel"] = 75,
					["name"] = "Deathbringer",
					["quality"] = "a335ee",
					["slot"] = "MAINHAND",
				}, -- [15]
				{
					["enchant"] = "+7 Stamina",
					["enchantId"] = 929,
					["itemId"] = 12602,
					["itemLevel"] = 63,
					["name"] = "Draconian Deflector",
					["quality"] = "0070dd",
					["slot"] = "OFFHAND",
				}, -- [16]
				{
					["itemId"] = 17069,
					["itemLevel"] = 69,
					["name"] = "Striker's Mark",
					["quality"] = "a335ee",
					["slot"] = "RANGED",
				}, -- [17]
			},
			["level"] = 60,
			["name"] = "Brakka",
			["professionDetail"] = {
				{
					["capturedAt"] = 1797285510,
					["icon"] = "trade_mining",
					["max"] = 300,
					["name"] = "Mining",
					["recipes"] = {
						{
							["itemId"] = 12359,
							["name"] = "Smelt Thorium",
							["spellId"] = 16153,
						}, -- [1]
						{
							["itemId"] = 11371,
							["name"] = "Smelt Dark Iron",
							["spellId"] = 14891,
						}, -- [2]
					},
					["skill"] = 300,
				}, -- [1]
				{
					["capturedAt"] = 1797285610,
					["icon"] = "trade_blacksmithing",
					["max"] = 300,
					["name"] = "Blacksmithing",
					["recipes"] = {
						{
							["itemId"] = 12359,
							["name"] = "Thorium Bar",
							["spellId"] = 16153,
						}, -- [1]
						{
							["itemId"] = 11604,
							["name"] = "Dark Iron Plate",
							["spellId"] = 15296,
						}, -- [2]
						{
							["itemId"] = 12645,
							["name"] = "Thorium Shield Spike",
							["spellId"] = 16651,
						}, -- [3]
					},
					["skill"] = 300,
				}, -- [2]
			},
			["professions"] = {
				"Mining", -- [1]
				"Blacksmithing", -- [2]
			},
			["protocol"] = 1,
			["race"] = "Orc",
			["realm"] = "Firemaw",
			["role"] = "TANK",
			["source"] = "addon",
			["specName"] = "Protection",
			["talents"] = {
				["summary"] = "5/0/46",
				["total"] = 51,
				["trees"] = {
					{
						["icon"] = "ability_rogue_eviscerate",
						["name"] = "Arms",
						["points"] = 5,
						["talents"] = {
							{
								["column"] = 1,
								["icon"] = "ability_rogue_ambush",
								["maxRank"] = 3,
								["name"] = "Improved Heroic Strike",
								["rank"] = 3,
								["tier"] = 1,
							}, -- [1]
							{
								["column"] = 3,
								["icon"] = "spell_nature_enchantarmor",
								["maxRank"] = 5,
								["name"] = "Tactical Mastery",
								["rank"] = 2,
								["tier"] = 1,
							}, -- [2]
						},
					}, -- [1]
					{
						["icon"] = "ability_warrior_innerrage",
						["name"] = "Fury",
						["points"] = 0,
						["talents"] = {
							{
								["column"] = 2,
								["icon"] = "spell_nature_purge",
								["maxRank"] = 5,
								["name"] = "Booming Voice",
								["rank"] = 0,
								["tier"] = 1,
							}, -- [1]
						},
					}, -- [2]
					{
						["icon"] = "inv_shield_06",
						["name"] = "Protection",
						["points"] = 46,
						["talents"] = {
							{
								["column"] = 2,
								["icon"] = "inv_shield_06",
								["maxRank"] = 5,
								["name"] = "Shield Specialization",
								["rank"] = 5,
								["tier"] = 1,
							}, -- [1]
							{
								["column"] = 3,
								["icon"] = "spell_nature_mirrorimage",
								["maxRank"] = 5,
								["name"] = "Anticipation",
								["rank"] = 5,
								["tier"] = 1,
							}, -- [2]
							{
								["column"] = 3,
								["icon"] = "spell_holy_devotion",
								["maxRank"] = 5,
								["name"] = "Toughness",
								["rank"] = 5,
								["tier"] = 2,
							}, -- [3]
							{
								["column"] = 2,
								["icon"] = "ability_warrior_sunder",
								["maxRank"] = 3,
								["name"] = "Improved Sunder Armor",
								["rank"] = 3,
								["tier"] = 3,
							}, -- [4]
							{
								["column"] = 3,
								["icon"] = "ability_warrior_innerrage",
								["maxRank"] = 5,
								["name"] = "Defiance",
								["rank"] = 5,
								["tier"] = 3,
							}, -- [5]
							{
								["column"] = 2,
								["icon"] = "ability_thunderbolt",
								["maxRank"] = 1,
								["name"] = "Concussion Blow",
								["rank"] = 1,
								["tier"] = 4,
							}, -- [6]
							{
								["column"] = 3,
								["icon"] = "inv_sword_20",
								["maxRank"] = 5,
								["name"] = "One-Handed Weapon Specialization",
								["rank"] = 5,
								["tier"] = 6,
							}, -- [7]
							{
								["column"] = 2,
								["icon"] = "inv_shield_05",
								["maxRank"] = 1,
								["name"] = "Shield Slam",
								["rank"] = 1,
								["tier"] = 7,
							}, -- [8]
						},
					}, -- [3]
				},
			},
		},
	},
	["drops"] = {
		["d1796938250a1b207"] = {
			["at"] = 1796938250,
			["awardedAt"] = 1796938300,
			["awardedBy"] = "Brakka",
			["boss"] = "Garr",
			["dropId"] = "d1796938250a1b207",
			["itemId"] = 18820,
			["itemName"] = "Talisman of Ephemeral Power",
			["method"] = "master",
			["quality"] = 4,
			["reason"] = "COUNCIL",
			["source"] = "Creature-0-4466-409-27-12057-00005A1F2E",
			["winner"] = "Ilyndra",
			["winnerClass"] = "MAGE",
		},
	},
	["encounters"] = {
		{
			["at"] = 1796938200,
			["difficulty"] = 9,
			["id"] = 672,
			["kill"] = true,
			["name"] = "Garr",
			["size"] = 40,
			["zone"] = "Molten Core",
		}, -- [1]
		{
			["at"] = 1796936000,
			["difficulty"] = 9,
			["id"] = 664,
			["kill"] = true,
			["name"] = "Magmadar",
			["size"] = 40,
			["zone"] = "Molten Core",
		}, -- [2]
		{
			["at"] = 1796933400,
			["difficulty"] = 9,
			["id"] = 663,
			["kill"] = true,
			["name"] = "Lucifron",
			["size"] = 40,
			["zone"] = "Molten Core",
		}, -- [3]
	},
	["guild"] = {
		["at"] = 1797023100,
		["count"] = 118,
		["members"] = {
			{
				["className"] = "Warrior",
				["level"] = 60,
				["name"] = "Brakka-Firemaw",
				["online"] = true,
				["rank"] = "Guild Master",
				["rankIndex"] = 0,
				["zone"] = "Eastern Plaguelands",
			}, -- [1]
			{
				["className"] = "Warrior",
				["level"] = 60,
				["name"] = "Thornvale-Firemaw",
				["online"] = true,
				["rank"] = "Officer",
				["rankIndex"] = 1,
				["zone"] = "Eastern Plaguelands",
			}, -- [2]
			{
				["className"] = "Warrior",
				["level"] = 60,
				["name"] = "Gorvash-Firemaw",
				["online"] = false,
				["rank"] = "Officer",
				["rankIndex"] = 1,
				["zone"] = "Winterspring",
			}, -- [3]
			{
				["className"] = "Mage",
				["level"] = 60,
				["name"] = "Ilyndra-Firemaw",
				["online"] = true,
				["rank"] = "Raider",
				["rankIndex"] = 3,
				["zone"] = "Orgrimmar",
			}, -- [4]
			{
				["className"] = "Mage",
				["level"] = 60,
				["name"] = "Sabeline-Firemaw",
				["online"] = true,
				["rank"] = "Raider",
				["rankIndex"] = 3,
				["zone"] = "Blackrock Mountain",
			}, -- [5]
			{
				["className"] = "Mage",
				["level"] = 60,
				["name"] = "Ennui-Firemaw",
				["online"] = false,
				["rank"] = "Raider",
				["rankIndex"] = 3,
				["zone"] = "Orgrimmar",
			}, -- [6]
			{
				["className"] = "Priest",
				["level"] = 60,
				["name"] = "Aldric-Firemaw",
				["online"] = true,
				["rank"] = "Raider",
				["rankIndex"] = 3,
				["zone"] = "Eastern Plaguelands",
			}, -- [7]
			{
				["className"] = "Priest",
				["level"] = 60,
				["name"] = "Seraphine-Firemaw",
				["online"] = true,
				["rank"] = "Raider",
				["rankIndex"] = 3,
				["zone"] = "Stormwind City",
			}, -- [8]
			{
				["className"] = "Druid",
				["level"] = 60,
				["name"] = "Moonpetal-Firemaw",
				["online"] = false,
				["rank"] = "Raider",
				["rankIndex"] = 3,
				["zone"] = "Blackrock Mountain",
			}, -- [9]
			{
				["className"] = "Druid",
				["level"] = 60,
				["name"] = "Oakhorn-Firemaw",
				["online"] = true,
				["rank"] = "Raider",
				["rankIndex"] = 3,
				["zone"] = "Molten Core",
			}, -- [10]
			{
				["className"] = "Hunter",
				["level"] = 60,
				["name"] = "Fennick-Firemaw",
				["online"] = true,
				["rank"] = "Raider",
				["rankIndex"] = 3,
				["zone"] = "Winterspring",
			}, -- [11]
			{
				["className"] = "Hunter",
				["level"] = 60,
				["name"] = "Ashwhisper-Firemaw",
				["online"] = false,
				["rank"] = "Raider",
				["rankIndex"] = 3,
				["zone"] = "Blackrock Mountain",
			}, -- [12]
			{
				["className"] = "Warlock",
				["level"] = 60,
				["name"] = "Velmora-Firemaw",
				["online"] = true,
				["rank"] = "Raider",
				["rankIndex"] = 3,
				["zone"] = "Eastern Plaguelands",
			}, -- [13]
			{
				["className"] = "Warlock",
				["level"] = 60,
				["name"] = "Grimshade-Firemaw",
				["online"] = true,
				["rank"] = "Raider",
				["rankIndex"] = 3,
				["zone"] = "Orgrimmar",
			}, -- [14]
			{
				["className"] = "Warlock",
				["level"] = 60,
				["name"] = "Noxleaf-Firemaw",
				["online"] = false,
				["rank"] = "Raider",
				["rankIndex"] = 3,
				["zone"] = "Eastern Plaguelands",
			}, -- [15]
			{
				["className"] = "Rogue",
				["level"] = 60,
				["name"] = "Kestrel-Firemaw",
				["online"] = true,
				["rank"] = "Raider",
				["rankIndex"] = 3,
				["zone"] = "Molten Core",
			}, -- [16]
			{
				["className"] = "Rogue",
				["level"] = 60,
				["name"] = "Sliv-Firemaw",
				["online"] = true,
				["rank"] = "Raider",
				["rankIndex"] = 3,
				["zone"] = "Eastern Plaguelands",
			}, -- [17]
			{
				["className"] = "Rogue",
				["level"] = 60,
				["name"] = "Duskfang-Firemaw",
				["online"] = false,
				["rank"] = "Raider",
				["rankIndex"] = 3,
				["zone"] = "Stormwind City",
			}, -- [18]
			{
				["className"] = "Paladin",
				["level"] = 60,
				["name"] = "Tomsen-Firemaw",
				["online"] = true,
				["rank"] = "Raider",
				["rankIndex"] = 3,
				["zone"] = "Ironforge",
			}, -- [19]
			{
				["className"] = "Paladin",
				["level"] = 60,
				["name"] = "Hallow-Firemaw",
				["online"] = true,
				["rank"] = "Raider",
				["rankIndex"] = 3,
				["zone"] = "Blackrock Mountain",
			}, -- [20]
			{
				["className"] = "Warrior",
				["level"] = 60,
				["name"] = "Vaultkeeper-Firemaw",
				["online"] = false,
				["rank"] = "Member",
				["rankIndex"] = 6,
				["zone"] = "Orgrimmar",
			}, -- [21]
			{
				["className"] = "Mage",
				["level"] = 60,
				["name"] = "Pippa-Firemaw",
				["online"] = true,
				["rank"] = "Member",
				["rankIndex"] = 6,
				["zone"] = "Eastern Plaguelands",
			}, -- [22]
			{
				["className"] = "Warrior",
				["level"] = 60,
				["name"] = "Rendric-Firemaw",
				["online"] = true,
				["rank"] = "Member",
				["rankIndex"] = 6,
				["zone"] = "Eastern Plaguelands",
			}, -- [23]
			{
				["className"] = "Priest",
				["level"] = 60,
				["name"] = "Yllith-Firemaw",
				["online"] = false,
				["rank"] = "Member",
				["rankIndex"] = 6,
				["zone"] = "Ironforge",
			}, -- [24]
			{
				["className"] = "Hunter",
				["level"] = 60,
				["name"] = "Corvan-Firemaw",
				["online"] = true,
				["rank"] = "Member",
				["rankIndex"] = 6,
				["zone"] = "Blackrock Mountain",
			}, -- [25]
			{
				["className"] = "Druid",
				["level"] = 60,
				["name"] = "Mirelle-Firemaw",
				["online"] = true,
				["rank"] = "Member",
				["rankIndex"] = 6,
				["zone"] = "Molten Core",
			}, -- [26]
			{
				["className"] = "Rogue",
				["level"] = 66,
				["name"] = "Tazzik-Firemaw",
				["online"] = false,
				["rank"] = "Member",
				["rankIndex"] = 6,
				["zone"] = "Orgrimmar",
			}, -- [27]
			{
				["className"] = "Warrior",
				["level"] = 67,
				["name"] = "Ulfgar-Firemaw",
				["online"] = true,
				["rank"] = "Member",
				["rankIndex"] = 6,
				["zone"] = "Eastern Plaguelands",
			}, -- [28]
			{
				["className"] = "Priest",
				["level"] = 68,
				["name"] = "Brisa-Firemaw",
				["online"] = true,
				["rank"] = "Member",
				["rankIndex"] = 6,
				["zone"] = "Ironforge",
			}, -- [29]
			{
				["className"] = "Warlock",
				["level"] = 69,
				["name"] = "Hexley-Firemaw",
				["online"] = false,
				["rank"] = "Member",
				["rankIndex"] = 6,
				["zone"] = "Orgrimmar",
			}, -- [30]
			{
				["className"] = "Mage",
				["level"] = 70,
				["name"] = "Quill-Firemaw",
				["online"] = true,
				["rank"] = "Member",
				["rankIndex"] = 6,
				["zone"] = "Eastern Plaguelands",
			}, -- [31]
			{
				["className"] = "Paladin",
				["level"] = 71,
				["name"] = "Stonebrow-Firemaw",
				["online"] = true,
				["rank"] = "Member",
				["rankIndex"] = 6,
				["zone"] = "Orgrimmar",
			}, -- [32]
		},
	},
	["lastCaptureAt"] = 1797292710,
	["lastCode"] = "ZW1:eyJuYW1lIjoiQnJha2thIn0",
	["lastExportAt"] = 1797292650,
	["lastExportName"] = "Brakka",
	["log"] = {
		{
			["at"] = 1797292710,
			["text"] = "captured Brakka-Firemaw",
		}, -- [1]
	},
	["lootLog"] = {
		{
			["at"] = 1796938300,
			["boss"] = "Garr",
			["itemId"] = 18820,
			["itemName"] = "Talisman of Ephemeral Power",
			["player"] = "Ilyndra",
			["zone"] = "Molten Core",
		}, -- [1]
		{
			["at"] = 1796936100,
			["boss"] = "Magmadar",
			["itemId"] = 17069,
			["itemName"] = "Striker's Mark",
			["player"] = "Fennick",
			["zone"] = "Molten Core",
		}, -- [2]
	},
	["professionDetail"] = {
	},
	["protocol"] = 1,
	["raids"] = {
		{
			["at"] = 1796937900,
			["members"] = {
				{
					["className"] = "Warrior",
					["group"] = 1,
					["name"] = "Brakka",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [1]
				{
					["className"] = "Warrior",
					["group"] = 1,
					["name"] = "Thornvale",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [2]
				{
					["className"] = "Warrior",
					["group"] = 1,
					["name"] = "Gorvash",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [3]
				{
					["className"] = "Mage",
					["group"] = 1,
					["name"] = "Ilyndra",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [4]
				{
					["className"] = "Mage",
					["group"] = 1,
					["name"] = "Sabeline",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [5]
				{
					["className"] = "Mage",
					["group"] = 2,
					["name"] = "Ennui",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [6]
				{
					["className"] = "Priest",
					["group"] = 2,
					["name"] = "Aldric",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [7]
				{
					["className"] = "Priest",
					["group"] = 2,
					["name"] = "Seraphine",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [8]
				{
					["className"] = "Druid",
					["group"] = 2,
					["name"] = "Moonpetal",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [9]
				{
					["className"] = "Druid",
					["group"] = 2,
					["name"] = "Oakhorn",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [10]
				{
					["className"] = "Hunter",
					["group"] = 3,
					["name"] = "Fennick",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [11]
				{
					["className"] = "Hunter",
					["group"] = 3,
					["name"] = "Ashwhisper",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [12]
				{
					["className"] = "Warlock",
					["group"] = 3,
					["name"] = "Velmora",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [13]
				{
					["className"] = "Warlock",
					["group"] = 3,
					["name"] = "Grimshade",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [14]
				{
					["className"] = "Warlock",
					["group"] = 3,
					["name"] = "Noxleaf",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [15]
				{
					["className"] = "Rogue",
					["group"] = 4,
					["name"] = "Kestrel",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [16]
				{
					["className"] = "Rogue",
					["group"] = 4,
					["name"] = "Sliv",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [17]
				{
					["className"] = "Rogue",
					["group"] = 4,
					["name"] = "Duskfang",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [18]
				{
					["className"] = "Paladin",
					["group"] = 4,
					["name"] = "Tomsen",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [19]
				{
					["className"] = "Paladin",
					["group"] = 4,
					["name"] = "Hallow",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [20]
				{
					["className"] = "Warrior",
					["group"] = 5,
					["name"] = "Vaultkeeper",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [21]
				{
					["className"] = "Mage",
					["group"] = 5,
					["name"] = "Pippa",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [22]
				{
					["className"] = "Warrior",
					["group"] = 5,
					["name"] = "Rendric",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [23]
				{
					["className"] = "Priest",
					["group"] = 5,
					["name"] = "Yllith",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [24]
				{
					["className"] = "Hunter",
					["group"] = 5,
					["name"] = "Corvan",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [25]
				{
					["className"] = "Druid",
					["group"] = 6,
					["name"] = "Mirelle",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [26]
				{
					["className"] = "Rogue",
					["group"] = 6,
					["name"] = "Tazzik",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [27]
				{
					["className"] = "Warrior",
					["group"] = 6,
					["name"] = "Ulfgar",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [28]
				{
					["className"] = "Priest",
					["group"] = 6,
					["name"] = "Brisa",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [29]
				{
					["className"] = "Warlock",
					["group"] = 6,
					["name"] = "Hexley",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [30]
				{
					["className"] = "Mage",
					["group"] = 7,
					["name"] = "Quill",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [31]
				{
					["className"] = "Paladin",
					["group"] = 7,
					["name"] = "Stonebrow",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [32]
			},
			["size"] = 40,
			["zone"] = "Molten Core",
		}, -- [1]
		{
			["at"] = 1796934600,
			["members"] = {
				{
					["className"] = "Warrior",
					["group"] = 1,
					["name"] = "Brakka",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [1]
				{
					["className"] = "Warrior",
					["group"] = 1,
					["name"] = "Thornvale",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [2]
				{
					["className"] = "Warrior",
					["group"] = 1,
					["name"] = "Gorvash",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [3]
				{
					["className"] = "Mage",
					["group"] = 1,
					["name"] = "Ilyndra",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [4]
				{
					["className"] = "Mage",
					["group"] = 1,
					["name"] = "Sabeline",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [5]
				{
					["className"] = "Mage",
					["group"] = 2,
					["name"] = "Ennui",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [6]
				{
					["className"] = "Priest",
					["group"] = 2,
					["name"] = "Aldric",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [7]
				{
					["className"] = "Priest",
					["group"] = 2,
					["name"] = "Seraphine",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [8]
				{
					["className"] = "Druid",
					["group"] = 2,
					["name"] = "Moonpetal",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [9]
				{
					["className"] = "Druid",
					["group"] = 2,
					["name"] = "Oakhorn",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [10]
				{
					["className"] = "Hunter",
					["group"] = 3,
					["name"] = "Fennick",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [11]
				{
					["className"] = "Hunter",
					["group"] = 3,
					["name"] = "Ashwhisper",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [12]
				{
					["className"] = "Warlock",
					["group"] = 3,
					["name"] = "Velmora",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [13]
				{
					["className"] = "Warlock",
					["group"] = 3,
					["name"] = "Grimshade",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [14]
				{
					["className"] = "Warlock",
					["group"] = 3,
					["name"] = "Noxleaf",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [15]
				{
					["className"] = "Rogue",
					["group"] = 4,
					["name"] = "Kestrel",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [16]
				{
					["className"] = "Rogue",
					["group"] = 4,
					["name"] = "Sliv",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [17]
				{
					["className"] = "Rogue",
					["group"] = 4,
					["name"] = "Duskfang",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [18]
				{
					["className"] = "Paladin",
					["group"] = 4,
					["name"] = "Tomsen",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [19]
				{
					["className"] = "Paladin",
					["group"] = 4,
					["name"] = "Hallow",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [20]
				{
					["className"] = "Warrior",
					["group"] = 5,
					["name"] = "Vaultkeeper",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [21]
				{
					["className"] = "Mage",
					["group"] = 5,
					["name"] = "Pippa",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [22]
				{
					["className"] = "Warrior",
					["group"] = 5,
					["name"] = "Rendric",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [23]
				{
					["className"] = "Priest",
					["group"] = 5,
					["name"] = "Yllith",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [24]
				{
					["className"] = "Hunter",
					["group"] = 5,
					["name"] = "Corvan",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [25]
				{
					["className"] = "Druid",
					["group"] = 6,
					["name"] = "Mirelle",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [26]
				{
					["className"] = "Rogue",
					["group"] = 6,
					["name"] = "Tazzik",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [27]
				{
					["className"] = "Warrior",
					["group"] = 6,
					["name"] = "Ulfgar",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [28]
				{
					["className"] = "Priest",
					["group"] = 6,
					["name"] = "Brisa",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [29]
				{
					["className"] = "Warlock",
					["group"] = 6,
					["name"] = "Hexley",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [30]
				{
					["className"] = "Mage",
					["group"] = 7,
					["name"] = "Quill",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [31]
				{
					["className"] = "Paladin",
					["group"] = 7,
					["name"] = "Stonebrow",
					["online"] = true,
					["zone"] = "Molten Core",
				}, -- [32]
			},
			["size"] = 39,
			["zone"] = "Molten Core",
		}, -- [2]
	},
	["recipeFormat"] = 2,
	["schemaVersion"] = 2,
	["settings"] = {
		["lastPage"] = "council",
		["minimapAngle"] = 200,
	},
	["wishlist"] = {
	},
	["wishlistModel"] = 2,
	["wishlistRemoved"] = {
	},
}
