-- Sprites of the social windows and list items: the gift icons and the small heart from
-- "social_atlas" (drawn by tools/portrait_art), the list's mask and the empty photo frame from the
-- widget atlas, the leader's crown (a star) from the helpers' atlas.
listMask = { Image0 = "ui_gallery_atlas", SrcRect0 = {70, 94, 102, 126}, Size = {64, 64} }
photo_blank = { Image0 = "ui_gallery_atlas", SrcRect0 = {70, 94, 102, 126}, Size = {64, 64} }
present_heart = { Image0 = "social_atlas", SrcRect0 = {2, 2, 66, 66}, Size = {64, 64} }
present_steps = { Image0 = "social_atlas", SrcRect0 = {70, 2, 134, 66}, Size = {64, 64} }
heart_small = { Image0 = "social_atlas", SrcRect0 = {138, 2, 162, 24}, Size = {24, 22} }
badge = { Image0 = "social_atlas", SrcRect0 = {2, 2, 66, 66}, Size = {48, 48} }
crown = { Image0 = "helpers_atlas", SrcRect0 = {254, 2, 286, 34}, Size = {24, 24} }
listWindow = { Image0 = "ui_gallery_atlas", SrcRect0 = {70, 94, 102, 126}, Size = {480, 260} }
