#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Mutex.h"
#include "Singleton.h"
#include "Texture.h"

namespace TK {

// Shares textures by (package, name), counts texture memory and moves textures between threads:
// images are decoded on whatever thread asks, GL textures are created, filled and deleted only on
// the main thread in update() at the end of each frame.
//
// Lock order: the table mutex may be held while taking the upload-list or the deletion-queue mutex;
// update() takes the deletion-queue mutex and then, per step, the upload-list mutex, never the table
// mutex. Only the destructor takes the upload-list mutex before the table mutex.
class TextureManager : public Singleton<TextureManager> {
public:
    TextureManager();
    // Logs "total textures N in package P" for each package that still holds textures, and
    // deletes them.
    ~TextureManager() override;

    Texture* findTexture(const std::string& name, const std::string& package);
    // The registered texture, else a new one decoded on the calling thread. Null (with an "ERROR:"
    // line) when the file is not an image that can be decoded; a missing file is fatal.
    Texture* getTexture(const std::string& name, const std::string& package);
    // As getTexture with an image the caller has loaded; the manager takes the image over. Null
    // when the image cannot be shown.
    Texture* createTextureFromImage(Image* image, const std::string& name, const std::string& package);
    // Drops one reference; at 0 the texture leaves the table and is deleted at the next update().
    void release(Texture* texture);
    // As release without the reference count.
    void forgetTexture(Texture* texture);
    Texture* createRenderTexture(int format, uint32_t width, uint32_t height);
    Texture* createEmptyTexture(uint32_t width, uint32_t height, int format);

    // End-of-frame pass (main thread): deletes queued textures, then uploads every waiting one.
    void update();
    void flushDestroyQueue();
    void releaseRenderTextures();
    void restoreRenderTextures();

    uint32_t getTotalMemory();
    uint32_t getPeakMemory();
    size_t getTextureCount(const std::string& package);
    size_t getUploadListSize();
    size_t getDeletionQueueSize();

private:
    // Registers a new texture, or returns the one another thread registered meanwhile (the new one
    // is then deleted). Caller holds no lock.
    Texture* registerTexture(Texture* texture, const std::string& name, const std::string& package);
    void removeLocked(Texture* texture, std::map<std::string, Texture*>& names,
                      std::map<std::string, Texture*>::iterator entry);
    void addMemoryLocked(uint32_t bytes);

    std::map<std::string, std::map<std::string, Texture*>> mTable;
    uint32_t mTotalMemory = 0;
    uint32_t mPeakMemory = 0;
    std::vector<Texture*> mUploadList;
    std::vector<Texture*> mDeletionQueue;
    Mutex mUploadListMutex;
    Mutex mTableMutex;
    Mutex mDeletionQueueMutex;
};

}  // namespace TK
