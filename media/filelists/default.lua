-- Resources of package "default": resource name -> path below the content directory.
name = "default"
filelist = {
}
