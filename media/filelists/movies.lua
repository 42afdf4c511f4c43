-- Package list of the bundled movies (pictures and sound tracks made by tools/movie_gen) and
-- their descriptions.
name = "default"
filelist = {
    { name = "movie_intro_xml", filename = "/movies/movie_intro.xml" },
    { name = "movie_final_xml", filename = "/movies/movie_final.xml" },
    { name = "intro_video", filename = "/movies/intro_video.ogg" },
    { name = "intro_sound", filename = "/movies/intro_sound.ogg" },
    { name = "final_video", filename = "/movies/final_video.ogg" },
    { name = "final_sound", filename = "/movies/final_sound.ogg" },
}
