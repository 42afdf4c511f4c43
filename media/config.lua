-- Engine configuration: platform records and the current platform and language.
-- Booleans in data scripts are written as numbers (1 or 0).
config = {
    platforms = {
        {
            name = "pc",
            directories = { "common", "pc" },
            resolution = { 1280, 720 },
            fullscreenFitType = 0,
            fullscreenMinimalAspect = 1.33,
        },
        {
            name = "pc_portrait",
            directories = { "common", "portrait" },
            resolution = { 720, 1280 },
            fullscreenFitType = 1,
            fullscreenMinimalAspect = 0.5625,
        },
    },
    currentPlatform = "pc",
    currentLanguage = "en",
}
