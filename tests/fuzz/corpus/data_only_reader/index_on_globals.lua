setmetatable(_G, { __index = function(_, k) return { k = k } end })
