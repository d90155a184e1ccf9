local t coll= { 1 } for i = 1, 40 do t = { t, t } end ZestwickDB = t
