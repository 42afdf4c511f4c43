-- Content directories (as named by the platforms of "/config.lua") and the package lists each
-- one brings, loaded in this order: a later entry for the same package and name wins.
directories = {
    common = {
        { "/filelists/default.lua" },
        { "/filelists/textures.lua" },
        { "/filelists/sprites.lua" },
        { "/filelists/scenes.lua" },
        { "/filelists/fonts.lua" },
        { "/filelists/sounds.lua" },
        { "/filelists/movies.lua" },
        { "/filelists/ui.lua" },
        { "/filelists/board.lua" },
        { "/filelists/level.lua" },
        { "/filelists/helpers.lua" },
        { "/filelists/particles.lua" },
        { "/filelists/game.lua" },
        { "/filelists/dialogs.lua" },
        { "/filelists/map.lua" },
        { "/filelists/tutorial.lua" },
        { "/filelists/shop.lua" },
        { "/filelists/social.lua" },
        { "/filelists/en.lua" },
        { "/filelists/ru.lua" },
    },
    pc = {
        { "/filelists/pc.lua" },
    },
    portrait = {
        { "/filelists/portrait.lua" },
    },
}
