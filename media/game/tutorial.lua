-- The tutorial sequences, one lesson file key each, in the order they are made. None is bundled
-- yet.
load = {
}
