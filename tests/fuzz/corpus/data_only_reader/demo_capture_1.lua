
ZestwickDB = {
	["acks"] = {
		["asg-mc-1210-r2"] = 1796929331,
	},
	["addonVersion"] = "0.18.2",
	["awards"] = {
	},
	["characters"] = {
		["Ilyndra-Firemaw"] = {
			["addonVersion"] = "0.18.2",
			["capturedAt"] = 1797288067,
			["className"] = "Mage",
			["exportedAt"] = "2026-12-14T22:41:07Z",
			["gear"] = {
				{
					["enchant"] = "+8 Hit +13 Spell Damage",
					["enchantId"] = 2588,
					["itemId"] = 16795,
					["itemLevel"] = 66,
					["name"] = "Arcanist Crown",
					["quality"] = "a335ee",
					["slot"] = "HEAD",
				}, -- [1]
				{
					["itemId"] = 17109,
					["itemLevel"] = 66,
					["name"] = "Choker of Enlightenment",
					["quality"] = "a335ee",
					["slot"] = "NECK",
				}, -- [2]
				{
					["itemId"] = 16797,
					["itemLevel"] = 66,
					["name"] = "Arcanist Mantle",
					["quality"] = "a335ee",
					["slot"] = "SHOULDER",
				}, -- [3]
				{
					["itemId"] = 17078,
					["itemLevel"] = 66,
					["name"] = "Sapphiron Drape",
					["quality"] = "a335ee",
					["slot"] = "BACK",
				}, -- [4]
				{
					["enchant"] = "+4 All Stats",
					["enchantId"] = 1928,
					["itemId"] = 14152,
					["itemLevel"] = 63,
					["name"] = "Robe of the Archmage",
					["quality"] = "a335ee",
					["slot"] = "CHEST",
				}, -- [5]
				{
					["itemId"] = 11766,
					["itemLevel"] = 58,
					["name"] = "Flameweave Cuffs",
					["quality"] = "0070dd",
					["slot"] = "WRIST",
				}, -- [6]
				{
					["itemId"] = 16801,
					["itemLevel"] = 66,
					["name"] = "Arcanist Gloves",
					["quality"] = "a335ee",
					["slot"] = "HANDS",
				}, -- [7]
				{
					["itemId"] = 11662,
					["itemLevel"] = 58,
					["name"] = "Ban'thok Sash",
					["quality"] = "0070dd",
					["slot"] = "WAIST",
				}, -- [8]
				{
					["itemId"] = 16796,
					["itemLevel"] = 66,
					["name"] = "Arcanist Leggings",
					["quality"] = "a335ee",
					["slot"] = "LEGS",
				}, -- [9]
				{
					["itemId"] = 16800,
					["itemLevel"] = 66,
					["name"] = "Arcanist Boots",
					["quality"] = "a335ee",
					["slot"] = "FEET",
				}, -- [10]
				{
					["itemId"] = 942,
					["itemLevel"] = 62,
					["name"] = "Freezing Band",
					["quality"] = "a335ee",
					["slot"] = "FINGER1",
				}, -- [11]
				{
					["itemId"] = 13001,
					["itemLevel"] = 63,
					["name"] = "Maiden's Circle",
					["quality"] = "0070dd",
					["slot"] = "FINGER2",
				}, -- [12]
				{
					["itemId"] = 12930,
					["itemLevel"] = 62,
					["name"] = "Briarwood Reed",
					["quality"] = "0070dd",
					["slot"] = "TRINKET1",
				}, -- [13]
				{
					["itemId"] = 13968,
					["itemLevel"] = 63,
					["name"] = "Eye of the Beast",
					["quality"] = "0070dd",
					["slot"] = "TRINKET2",
				}, -- [14]
				{
					["enchant"] = "+30 Spell Damage",
					["enchantId"] = 2504,
					["itemId"] = 17103,
					["itemLevel"] = 71,
					["name"] = "Azuresong Mageblade",
					["quality"] = "a335ee",
					["slot"] = "MAINHAND",
				}, -- [15]
				{
					["itemId"] = 10796,
					["itemLevel"] = 52,
					["name"] = "Drakestone",
					["quality"] = "0070dd",
					["slot"] = "OFFHAND",
				}, -- [16]
				{
					["itemId"] = 13938,
					["itemLevel"] = 63,
					["name"] = "Bonecreeper Stylus",
					["quality"] = "0070dd",
					["slot"] = "RANGED",
				}, -- [17]
			},
			["level"] = 60,
			["name"] = "Ilyndra",
			["professionDetail"] = {
				{
					["capturedAt"] = 1797284467,
					["icon"] = "trade_tailoring",
					["max"] = 300,
					["name"] = "Tailoring",
					["recipes"] = {
						{
							["itemId"] = 14046,
							["name"] = "Runecloth Bag",
							["spellId"] = 18405,
						}, -- [1]
						{
							["itemId"] = 14342,
							["name"] = "Mooncloth",
							["spellId"] = 18560,
						}, -- [2]
						{
							["itemId"] = 14152,
							["name"] = "Robe of the Archmage",
							["spellId"] = 18457,
						}, -- [3]
						{
							["itemId"] = 14146,
							["name"] = "Felcloth Gloves",
							["spellId"] = 18454,
						}, -- [4]
						{
							["itemId"] = 14048,
							["name"] = "Bolt of Runecloth",
							["spellId"] = 18401,
						}, -- [5]
					},
					["skill"] = 300,
				}, -- [1]
				{
					["capturedAt"] = 1797284567,
					["icon"] = "trade_engraving",
					["max"] = 300,
					["name"] = "Enchanting",
					["recipes"] = {
						{
							["name"] = "Enchant Weapon - Spell Power",
							["spellId"] = 22749,
						}, -- [1]
						{
							["name"] = "Enchant Chest - Major Health",
							["spellId"] = 20026,
						}, -- [2]
						{
							["name"] = "Enchant Bracer - Superior Stamina",
							["spellId"] = 20011,
						}, -- [3]
					},
					["skill"] = 285,
				}, -- [2]
			},
			["professions"] = {
				"Tailoring", -- [1]
				"Enchanting", -- [2]
			},
			["protocol"] = 1,
			["race"] = "Gnome",
			["realm"] = "Firemaw",
			["role"] = "DAMAGER",
			["source"] = "addon",
			["specName"] = "Fire",
			["talents"] = {
				["summary"] = "17/34/0",
				["total"] = 51,
				["trees"] = {
					{
						["icon"] = "spell_holy_magicalsentry",
						["name"] = "Arcane",
						["points"] = 17,
						["talents"] = {
							{
								["column"] = 1,
								["icon"] = "spell_holy_dispelmagic",
								["maxRank"] = 2,
								["name"] = "Arcane Subtlety",
								["rank"] = 2,
								["tier"] = 1,
							}, -- [1]
							{
								["column"] = 2,
								["icon"] = "spell_holy_devotion",
								["maxRank"] = 5,
								["name"] = "Arcane Focus",
								["rank"] = 3,
								["tier"] = 1,
							}, -- [2]
							{
								["column"] = 3,
								["icon"] = "spell_shadow_manaburn",
								["maxRank"] = 5,
								["name"] = "Arcane Concentration",
								["rank"] = 5,
								["tier"] = 2,
							}, -- [3]
							{
								["column"] = 1,
								["icon"] = "spell_shadow_siphonmana",
								["maxRank"] = 3,
								["name"] = "Arcane Meditation",
								["rank"] = 3,
								["tier"] = 4,
							}, -- [4]
							{
								["column"] = 2,
								["icon"] = "spell_shadow_charm",
								["maxRank"] = 5,
								["name"] = "Arcane Mind",
								["rank"] = 0,
								["tier"] = 5,
							}, -- [5]
						},
					}, -- [1]
					{
						["icon"] = "spell_fire_firebolt02",
						["name"] = "Fire",
						["points"] = 34,
						["talents"] = {
							{
								["column"] = 2,
								["icon"] = "spell_fire_flamebolt",
								["maxRank"] = 5,
								["name"] = "Improved Fireball",
								["rank"] = 5,
								["tier"] = 1,
							}, -- [1]
							{
								["column"] = 3,
								["icon"] = "spell_fire_incinerate",
								["maxRank"] = 5,
								["name"] = "Ignite",
								["rank"] = 5,
								["tier"] = 2,
							}, -- [2]
							{
								["column"] = 3,
								["icon"] = "spell_fire_soulburn",
								["maxRank"] = 3,
								["name"] = "Improved Scorch",
								["rank"] = 3,
								["tier"] = 3,
							}, -- [3]
							{
								["column"] = 4,
								["icon"] = "spell_fire_masterofelements",
								["maxRank"] = 3,
								["name"] = "Master of Elements",
								["rank"] = 3,
								["tier"] = 3,
							}, -- [4]
							{
								["column"] = 3,
								["icon"] = "spell_nature_wispheal",
								["maxRank"] = 3,
								["name"] = "Critical Mass",
								["rank"] = 3,
								["tier"] = 5,
							}, -- [5]
							{
								["column"] = 3,
								["icon"] = "spell_fire_immolation",
								["maxRank"] = 5,
								["name"] = "Fire Power",
								["rank"] = 5,
								["tier"] = 6,
							}, -- [6]
							{
								["column"] = 2,
								["icon"] = "spell_fire_sealoffire",
								["maxRank"] = 1,
								["name"] = "Combustion",
								["rank"] = 1,
								["tier"] = 7,
							}, -- [7]
						},
					}, -- [2]
					{
						["icon"] = "spell_frost_frostbolt02",
						["name"] = "Frost",
						["points"] = 0,
						["talents"] = {
							{
								["column"] = 1,
								["icon"] = "spell_frost_frostward",
								["maxRank"] = 2,
								["name"] = "Frost Warding",
								["rank"] = 0,
								["tier"] = 1,
							}, -- [1]
							{
								["column"] = 2,
								["icon"] = "spell_frost_frostbolt02",
								["maxRank"] = 5,
								["name"] = "Improved Frostbolt",
								["rank"] = 0,
								["tier"] = 1,
							}, -- [2]
						},
					}, -- [3]
				},
			},
		},
		["Moonpetal-Firemaw"] = {
			["addonVersion"] = "0.18.2",
			["capturedAt"] = 1797098635,
			["className"] = "Druid",
			["exportedAt"] = "2026-12-12T18:03:55Z",
			["gear"] = {
				{
					["itemId"] = 10259,
					["itemLevel"] = 40,
					["name"] = "Belt of the Gladiator",
					["quality"] = "1eff00",
					["slot"] = "HEAD",
				}, -- [1]
				{
					["itemId"] = 9624,
					["itemLevel"] = 37,
					["name"] = "Triprunner Dungarees",
					["quality"] = "0070dd",
					["slot"] = "NECK",
				}, -- [2]
			},
			["level"] = 42,
			["name"] = "Moonpetal",
			["professionDetail"] = {
			},
			["professions"] = {
			},
			["protocol"] = 1,
			["race"] = "Night Elf",
			["realm"] = "Firemaw",
			["role"] = "HEALER",
			["source"] = "addon",
			["specName"] = "Restoration",
		},
	},
	["dataFileAt"] = 0,
	["drops"] = {
		["d1796938250a1b207"] = {
			["at"] = 1796938250,
			["boss"] = "Garr",
			["dropId"] = "d1796938250a1b207",
			["itemId"] = 18820,
			["itemName"] = "Talisman of Ephemeral Power",
			["quality"] = 4,
			["source"] = "Creature-0-4466-409-27-12057-00005A1F2E",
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
			["at"] = 1796934800,
			["difficulty"] = 9,
			["id"] = 664,
			["kill"] = false,
			["name"] = "Magmadar",
			["size"] = 40,
			["zone"] = "Molten Core",
		}, -- [3]
		{
			["at"] = 1796933400,
			["difficulty"] = 9,
			["id"] = 663,
			["kill"] = true,
			["name"] = "Lucifron",
			["size"] = 40,
			["zone"] = "Molten Core",
		}, -- [4]
	},
	["guild"] = {
		["at"] = 1797288000,
		["count"] = 118,
		["members"] = {
			{
				["className"] = "Warrior",
				["level"] = 60,
				["name"] = "Brakka-Firemaw",
				["online"] = true,
				["rank"] = "Guild Master",
				["rankIndex"] = 0,
				["zone"] = "Molten Core",
			}, -- [1]
			{
				["className"] = "Warrior",
				["level"] = 60,
				["name"] = "Thornvale-Firemaw",
				["online"] = true,
				["rank"] = "Officer",
				["rankIndex"] = 1,
				["zone"] = "Blackrock Mountain",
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
				["zone"] = "Ironforge",
			}, -- [4]
			{
				["className"] = "Mage",
				["level"] = 60,
				["name"] = "Sabeline-Firemaw",
				["online"] = true,
				["rank"] = "Raider",
				["rankIndex"] = 3,
				["zone"] = "Orgrimmar",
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
				["zone"] = "Stormwind City",
			}, -- [7]
			{
				["className"] = "Priest",
				["level"] = 60,
				["name"] = "Seraphine-Firemaw",
				["online"] = true,
				["rank"] = "Raider",
				["rankIndex"] = 3,
				["zone"] = "Eastern Plaguelands",
			}, -- [8]
			{
				["className"] = "Druid",
				["level"] = 60,
				["name"] = "Moonpetal-Firemaw",
				["online"] = false,
				["rank"] = "Raider",
				["rankIndex"] = 3,
				["zone"] = "Orgrimmar",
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
				["zone"] = "Eastern Plaguelands",
			}, -- [11]
			{
				["className"] = "Hunter",
				["level"] = 60,
				["name"] = "Ashwhisper-Firemaw",
				["online"] = false,
				["rank"] = "Raider",
				["rankIndex"] = 3,
				["zone"] = "Orgrimmar",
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
				["zone"] = "Blackrock Mountain",
			}, -- [14]
			{
				["className"] = "Warlock",
				["level"] = 60,
				["name"] = "Noxleaf-Firemaw",
				["online"] = false,
				["rank"] = "Raider",
				["rankIndex"] = 3,
				["zone"] = "Orgrimmar",
			}, -- [15]
			{
				["className"] = "Rogue",
				["level"] = 60,
				["name"] = "Kestrel-Firemaw",
				["online"] = true,
				["rank"] = "Raider",
				["rankIndex"] = 3,
				["zone"] = "Orgrimmar",
			}, -- [16]
			{
				["className"] = "Rogue",
				["level"] = 60,
				["name"] = "Sliv-Firemaw",
				["online"] = true,
				["rank"] = "Raider",
				["rankIndex"] = 3,
				["zone"] = "Winterspring",
			}, -- [17]
			{
				["className"] = "Rogue",
				["level"] = 60,
				["name"] = "Duskfang-Firemaw",
				["online"] = false,
				["rank"] = "Raider",
				["rankIndex"] = 3,
				["zone"] = "Winterspring",
			}, -- [18]
			{
				["className"] = "Paladin",
				["level"] = 60,
				["name"] = "Tomsen-Firemaw",
				["online"] = true,
				["rank"] = "Raider",
				["rankIndex"] = 3,
				["zone"] = "Orgrimmar",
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
				["zone"] = "Winterspring",
			}, -- [23]
			{
				["className"] = "Priest",
				["level"] = 60,
				["name"] = "Yllith-Firemaw",
				["online"] = false,
				["rank"] = "Member",
				["rankIndex"] = 6,
				["zone"] = "Orgrimmar",
			}, -- [24]
			{
				["className"] = "Hunter",
				["level"] = 60,
				["name"] = "Corvan-Firemaw",
				["online"] = true,
				["rank"] = "Member",
				["rankIndex"] = 6,
				["zone"] = "Stormwind City",
			}, -- [25]
			{
				["className"] = "Druid",
				["level"] = 60,
				["name"] = "Mirelle-Firemaw",
				["online"] = true,
				["rank"] = "Member",
				["rankIndex"] = 6,
				["zone"] = "Eastern Plaguelands",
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
				["zone"] = "Blackrock Mountain",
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
				["zone"] = "Ironforge",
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
	["inbox"] = {
		["items"] = {
		},
		["receivedAt"] = 0,
	},
	["lastCaptureAt"] = 1797288067,
	["log"] = {
		{
			["at"] = 1797288067,
			["text"] = "captured Ilyndra-Firemaw",
		}, -- [1]
		{
			["at"] = 1797288000,
			["text"] = "guild roster captured: 32 of 118 members",
		}, -- [2]
		{
			["at"] = 1796938300,
			["text"] = "council award: Talisman of Ephemeral Power -> Ilyndra",
		}, -- [3]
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
		{
			["at"] = 1796933500,
			["boss"] = "Lucifron",
			["itemId"] = 16805,
			["itemName"] = "Felheart Gloves",
			["player"] = "Velmora",
			["zone"] = "Molten Core",
		}, -- [3]
	},
	["professionDetail"] = {
		["Ilyndra-Firemaw"] = {
			["Tailoring"] = {
				["capturedAt"] = 1797284467,
				["max"] = 300,
				["recipes"] = {
					{
						["itemId"] = 14046,
						["name"] = "Runecloth Bag",
						["spellId"] = 18405,
					}, -- [1]
					{
						["itemId"] = 14342,
						["name"] = "Mooncloth",
						["spellId"] = 18560,
					}, -- [2]
					{
						["itemId"] = 14152,
						["name"] = "Robe of the Archmage",
						["spellId"] = 18457,
					}, -- [3]
					{
						["itemId"] = 14146,
						["name"] = "Felcloth Gloves",
						["spellId"] = 18454,
					}, -- [4]
					{
						["itemId"] = 14048,
						["name"] = "Bolt of Runecloth",
						["spellId"] = 18401,
					}, -- [5]
				},
				["skill"] = 300,
			},
		},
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
			["at"] = 1796934300,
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
		}, -- [2]
		{
			["at"] = 1796931600,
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
			["size"] = 38,
			["zone"] = "Molten Core",
		}, -- [3]
	},
	["recipeFormat"] = 2,
	["schemaVersion"] = 2,
	["settings"] = {
		["assignmentView"] = {
			["block"] = "Lucifron",
			["plan"] = "plan-mc-1210",
		},
		["lastPage"] = "assignments",
		["minimapAngle"] = 212.5,
		["windowPos"] = {
			["main"] = {
				["x"] = 412,
				["y"] = -188,
			},
		},
		["windowSize"] = {
			["main"] = {
				["h"] = 520,
				["w"] = 760,
			},
		},
		["wishlistView"] = {
			["tab"] = "mine",
		},
	},
	["wishlist"] = {
		["ilyndra:17103"] = {
			["at"] = 1797287400,
			["character"] = "Ilyndra",
			["itemId"] = 17103,
			["name"] = "Azuresong Mageblade",
			["note"] = "After the Talisman",
			["priority"] = 3,
		},
	},
	["wishlistModel"] = 2,
	["wishlistRemoved"] = {
		["ilyndra:16914"] = {
			["character"] = "Ilyndra",
			["itemId"] = 16914,
			["name"] = "Netherwind Crown",
			["removedAt"] = 1797287460,
		},
	},
}
