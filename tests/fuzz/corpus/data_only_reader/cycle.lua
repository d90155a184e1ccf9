local t = {} t.self = t ZestwickDB = { t = t }
