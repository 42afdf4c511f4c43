-- Resources of package "en": resource name -> path below the content directory.
name = "en"
filelist = {
    { name = "strings0_xml", filename = "/strings/en/strings0.xml" },
}
