ZestwickDB = { name = "José" }
