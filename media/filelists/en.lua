-- Resources of package "en": resource name -> path below the content directory.
name = "en"
filelist = {
}
