ZestwickDB = "not a table"
