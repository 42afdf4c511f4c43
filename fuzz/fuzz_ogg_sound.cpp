// Ogg Vorbis sounds read through the file system as sound resources are: the whole file opened,
// laid out in chunks, and every chunk decoded (at most the first 16, to keep runs short).
#include <algorithm>
#include <memory>

#include "FileSystem.h"
#include "FuzzSupport.h"
#include "sound_system/OggFile.h"
#include "sound_system/SoundResourceOAL.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    fuzz::writeContent("/sounds/item.ogg", data, size);
    fuzz::run([&] {
        TK::FileSystem files;
        files.setFileLocation("item", "/sounds/item.ogg", "default");
        TK::OggFile file;
        if (!file.open("item"))
            return;
        static unsigned char chunk[TK::SoundResourceOAL::kChunkBytes];
        const int64_t total = file.getTotalFrames();
        for (int64_t first = 0, n = 0; first < total && n < 16; first += TK::SoundResourceOAL::kChunkFrames, ++n) {
            const int frames = int(std::min<int64_t>(TK::SoundResourceOAL::kChunkFrames, total - first));
            file.readFrames(chunk, int(sizeof chunk), first, frames);
        }
    });
    return 0;
}
