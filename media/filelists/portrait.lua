-- Portrait resources of package "default"; entries here replace those of
-- "/filelists/default.lua" with the same name.
name = "default"
filelist = {
}
