local t = {} for i = 1, 300 do t = { t } end ZestwickDB = t
