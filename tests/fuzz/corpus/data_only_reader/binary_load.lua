local f, e = load("\27Lua\84\0") ZestwickDB = { e = e, d = dofile, l = loadfile }
