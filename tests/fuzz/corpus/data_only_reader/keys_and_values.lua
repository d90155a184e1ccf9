ZestwickDB = { [{}] = 1, [true] = 2, f = function() end, s = "caf\195\169 \255", ["1"] = "text", [1] = "int" }
