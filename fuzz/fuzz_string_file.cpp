// String files: the localisation table read from an XML string file.
#include "FileSystem.h"
#include "FuzzSupport.h"
#include "ui/TextManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    fuzz::writeContent("/strings/item.xml", data, size);
    fuzz::run([] {
        TK::FileSystem files;
        files.setFileLocation("strings0_xml", "/strings/item.xml", "default");
        TK::TextManager texts;
        texts.loadFile("strings0_xml", "default");
        texts.translate("TITLE");
    });
    return 0;
}
