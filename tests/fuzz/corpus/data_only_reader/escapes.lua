ZestwickDB = { "\a\b\x41\65\u{20AC}\z   \
", [==[a]]
b]==], --[[ c ]] x = 0x10, y = 1e2, z = -0.0 }
