ZestwickDB = { characters = { ["Ann-Realm"] = { level = 60 } }, schemaVersion = 2 }
