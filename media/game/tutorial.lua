-- The tutorial sequences, one lessons file key each, in the order they are made. Each keeps its
-- own place in the profile: the first steps on the first levels, the first booster, and the first
-- passive bonus.
load = {
    "tutorial_basics_lua",
    "tutorial_booster_lua",
    "tutorial_passive_lua",
}
