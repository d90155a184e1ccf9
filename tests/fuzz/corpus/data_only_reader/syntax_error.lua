ZestwickDB = {
  a = 1
  b = 2
}
