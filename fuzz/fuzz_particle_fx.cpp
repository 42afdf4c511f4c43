// Particle effect files: the input read as an effect file through the particle system (the
// prototype, its checks and a copy), then the copies played for a few frames.
#include <string>

#include "FileSystem.h"
#include "FuzzSupport.h"
#include "ObjectFactory.h"
#include "ParticleFX.h"
#include "ParticleSystem.h"
#include "XmlIArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    fuzz::writeContent("/particles/item.xml", data, size);
    TK::FileSystem files;
    files.setFileLocation("item_fx", "/particles/item.xml", "default");
    TK::ObjectFactory factory;
    TK::ParticleSystem system;
    system.setAutoUpdate(true);
    fuzz::run([&] {
        // A fatal assertion part-way through a read leaves the half-read effect behind: the game
        // ends there, but a fuzz run goes on, so a first read frees it itself and only an input
        // read to its end goes on to the particle system.
        {
            TK::XmlIArchive archive("item_fx", "default", false);
            if (!archive.isOpened())
                return;
            TK::ParticleFX* probe = nullptr;
            try {
                archive & TK::make_nvp("ParticleFX", probe);
            } catch (...) {
                delete probe;
                throw;
            }
            delete probe;
        }
        TK::ParticleFX* effect = system.createParticleFX("item_fx", false);
        if (!effect)
            return;
        TK::ParticleFX* copy = system.createParticleFX(*effect);
        for (int frame = 0; frame < 20; ++frame)
            system.update(0.05f);
        system.releaseParticleFX(copy);
        system.releaseParticleFX(effect);
        effect = system.createParticleFX("item_fx", false);
        system.update(0.05f);
        system.releaseParticleFX(effect);
    });
    return 0;
}
