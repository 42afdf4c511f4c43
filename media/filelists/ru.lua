-- Resources of package "ru": resource name -> path below the content directory.
name = "ru"
filelist = {
    { name = "strings0_xml", filename = "/strings/ru/strings0.xml" },
}
