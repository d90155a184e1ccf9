ZestwickDB = { list = { "a", "b", "c" }, sparse = { [1] = "a", [3] = "c" }, mixed = { "a", x = 1 } }
