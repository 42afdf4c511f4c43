-- Resources of package "ru": resource name -> path below the content directory.
name = "ru"
filelist = {
}
