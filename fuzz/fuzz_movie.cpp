// Theora movies read through the file system as the video player opens them, then decoded on the
// processor path until they end (each frame handed over as the main thread's upload would).
#include "FileSystem.h"
#include "FuzzSupport.h"
#include "sound_system/VideoSurface.h"
#include "sound_system/VideoSurfaceStreamer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    fuzz::writeContent("/movies/movie.ogg", data, size);
    fuzz::run([&] {
        TK::FileSystem files;
        files.setFileLocation("movie", "/movies/movie.ogg", "default");
        TK::VideoSurfaceStreamer streamer{TK::VideoSurfaceStreamer::WithoutWorker{}};
        streamer.setShadersAllowed(false);
        TK::VideoSurface* surface = streamer.createSurface("movie");
        for (int frame = 0; surface && frame < 200 && !surface->isFinished(); ++frame) {
            surface->decodeFrame();
            surface->upload();
        }
    });
    return 0;
}
