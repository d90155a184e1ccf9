ZestwickDB = { string.format("%d", 1) }
