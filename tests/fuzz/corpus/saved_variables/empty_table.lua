ZestwickDB = {}
