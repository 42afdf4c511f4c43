// TKTImage files read through the file system as textures are: the reader picked by signature,
// then the tkt reader itself on the same file.
#include <memory>

#include "FileSystem.h"
#include "FuzzSupport.h"
#include "TKTImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    fuzz::writeContent("/textures/item.tkt", data, size);
    fuzz::run([&] {
        TK::FileSystem files;
        files.setFileLocation("item", "/textures/item.tkt", "default");
        if (std::unique_ptr<TK::Image> chosen = TK::createImageReaderFor(data, size))
            chosen->load("item", "default");
        TK::TKTImage image;
        int loaded = image.load("item", "default");
        (void)loaded;
    });
    return 0;
}
