/*
 * Keeps one texture per package and name and carries each through its life. A request looks in the
 * table, decodes on the calling thread when nothing is found, and registers the result in the
 * table and the upload list. update() on the main thread then creates the GL textures. Releasing
 * takes a texture out of the table and the upload list and puts it in the deletion queue, which
 * the next update() empties before it uploads. Three mutexes guard the table with its memory
 * totals, the upload list and the queue.
 */
#include "TextureManager.h"

#include "LogSystem.h"
#include "MemoryManager.h"

#include <algorithm>
#include <cstdio>

namespace TK {

namespace {
// Both counters are raised under the table mutex, so two threads cannot get the same name.
int gRenderTextureCounter = 0;
int gEmptyTextureCounter = 0;

// Looks the manager up on each call instead of keeping a pointer, and gives 0 when there is none.
uint64_t textureBytes() {
    TextureManager* manager = TextureManager::instancePointer();
    return manager ? manager->getTotalMemory() : 0;
}

using NameTable = std::map<std::string, Texture*>;
using PackageTable = std::map<std::string, NameTable>;

// Calls act(names, entry) for the table entry that holds exactly this texture; nothing when the
// table does not hold it.
template <class Act>
void withEntryOf(PackageTable& table, Texture* texture, Act act) {
    // Comparing the pointer as well as the names matters: a texture already removed, whose name a
    // newer one has taken, must not remove its successor. The texture must still exist, since its
    // names are read first.
    auto names = table.find(texture->getPackage());
    if (names == table.end())
        return;
    auto entry = names->second.find(texture->getName());
    if (entry == names->second.end() || entry->second != texture)
        return;
    // Nothing is touched after this call, so act may erase the entry.
    act(names->second, entry);
}

// Calls act(texture) for every texture that is not a plain image (render textures).
template <class Act>
void forEachRenderTexture(PackageTable& table, Act act) {
    for (auto& [package, names] : table)
        for (auto& [name, texture] : names)
            if (texture->getUsage() != Texture::TU_IMAGE)
                act(texture);
}

}  // namespace

TextureManager::TextureManager() {
    MemoryManager::setVRAMSource(&textureBytes);
    mUploadList.reserve(256);
    mDeletionQueue.reserve(256);
    mUploadListMutex.init(1);
    mTableMutex.init(1);
    mDeletionQueueMutex.init(1);
}

TextureManager::~TextureManager() {
    // Taken back first, so that memory figures are no longer asked of a manager being taken apart.
    MemoryManager::setVRAMSource(nullptr);
    {
        // The table's lock before the upload list's, the order every other path takes them in.
        ScopedLock tableLock(&mTableMutex);
        ScopedLock uploadLock(&mUploadListMutex);
        for (auto& [package, names] : mTable) {
            // A line of the log, which may be gone by now: standard output belongs to the program.
            char line[160];
            std::snprintf(line, sizeof line, "total textures %li in package %s", long(names.size()), package.c_str());
            logLine(line);
            for (auto& [name, texture] : names)
                delete texture;
        }
        mTable.clear();
        mUploadList.clear();
    }
    // Textures released since the last update() are no longer in the table, so the loop above
    // missed them and none is deleted twice. The queue's mutex is needed here, which is why the
    // mutexes go last.
    flushDestroyQueue();
    mUploadListMutex.destroy();
    mTableMutex.destroy();
    mDeletionQueueMutex.destroy();
}

Texture* TextureManager::findTexture(const std::string& name, const std::string& package) {
    ScopedLock lock(&mTableMutex);
    auto names = mTable.find(package);
    if (names == mTable.end())
        return nullptr;
    auto entry = names->second.find(name);
    return entry == names->second.end() ? nullptr : entry->second;
}

void TextureManager::addMemoryLocked(uint32_t bytes) {
    mTotalMemory += bytes;
    mPeakMemory = std::max(mPeakMemory, mTotalMemory);
}

Texture* TextureManager::registerTexture(Texture* texture, const std::string& name,
                                         const std::string& package) {
    // Held from the lookup to the insertion, so of two threads that decoded the same image exactly
    // one registers it. The loser's texture was not uploaded yet, so deleting it on this thread
    // makes no GL call.
    ScopedLock lock(&mTableMutex);
    std::map<std::string, Texture*>& names = mTable[package];
    auto entry = names.find(name);
    if (entry != names.end()) {
        // Another thread decoded the same image first: keep its texture.
        delete texture;
        return entry->second;
    }
    texture->setName(name, package);
    names.emplace(name, texture);
    addMemoryLocked(texture->getMemorySize());
    // Taken while the table is still locked, so the texture cannot be released before it is in the
    // upload list.
    ScopedLock uploadLock(&mUploadListMutex);
    mUploadList.push_back(texture);
    return texture;
}

Texture* TextureManager::getTexture(const std::string& name, const std::string& package) {
    if (Texture* found = findTexture(name, package))
        return found;
    // Decoded without a lock, so a slow file does not hold up other threads; registerTexture()
    // settles the case of two threads decoding the same one. The reference count is not raised
    // here: a caller that keeps the texture calls addRef(). A failure is not remembered, so the
    // next request reads the file again.
    Texture* texture = new Texture(name, package);
    if (!texture->isLoaded()) {
        delete texture;
        return nullptr;
    }
    return registerTexture(texture, name, package);
}

Texture* TextureManager::createTextureFromImage(Image* image, const std::string& name,
                                                const std::string& package) {
    // The image belongs to the texture from here on, so it is also freed when the texture is
    // refused or another one is already registered.
    Texture* texture = new Texture(image);
    texture->setName(name, package);
    if (!texture->isLoaded()) {
        delete texture;
        return nullptr;
    }
    return registerTexture(texture, name, package);
}

// Caller holds the table mutex.
void TextureManager::removeLocked(Texture* texture, std::map<std::string, Texture*>& names,
                                  std::map<std::string, Texture*>::iterator entry) {
    {
        // Leaves the upload list before it is queued for deletion, or update() could reach a
        // deleted texture. As update() uploads under this mutex, the wait here also lets a running
        // upload finish before the image is freed.
        ScopedLock uploadLock(&mUploadListMutex);
        mUploadList.erase(std::remove(mUploadList.begin(), mUploadList.end(), texture), mUploadList.end());
    }
    uint32_t bytes = texture->getMemorySize();
    // Stops at 0, since the unsigned total would wrap: 100 less 64 leaves 36, but 64 less 100
    // gives 0.
    mTotalMemory = bytes > mTotalMemory ? 0 : mTotalMemory - bytes;
    texture->freeImage();
    {
        // Only queued, because the destructor may delete a GL texture, which belongs on the main
        // thread.
        ScopedLock queueLock(&mDeletionQueueMutex);
        mDeletionQueue.push_back(texture);
    }
    names.erase(entry);
}

void TextureManager::release(Texture* texture) {
    if (!texture)
        return;
    ScopedLock lock(&mTableMutex);
    withEntryOf(mTable, texture, [&](NameTable& names, NameTable::iterator entry) {
        texture->releaseRef();
        // New textures start at 0, so one release() without an addRef() already removes the
        // texture.
        if (texture->getRefCount() <= 0)
            removeLocked(texture, names, entry);
    });
}

void TextureManager::forgetTexture(Texture* texture) {
    if (!texture)
        return;
    ScopedLock lock(&mTableMutex);
    withEntryOf(mTable, texture,
                [&](NameTable& names, NameTable::iterator entry) { removeLocked(texture, names, entry); });
}

Texture* TextureManager::createRenderTexture(int format, uint32_t width, uint32_t height) {
    ScopedLock lock(&mTableMutex);
    char name[64];
    std::snprintf(name, sizeof name, "rendertexture%i", gRenderTextureCounter++);
    imageLogf("Creating render texture... (%s)", name);
    // The constructor creates the GL texture, so this must run on the main thread. The texture is
    // ready at once, and the upload pass merely drops it from the list.
    Texture* texture = new Texture(Texture::TU_RENDER_TEXTURE, format, width, height);
    texture->setName(name, "default");
    mTable["default"][name] = texture;
    addMemoryLocked(texture->getMemorySize());
    ScopedLock uploadLock(&mUploadListMutex);
    mUploadList.push_back(texture);
    return texture;
}

Texture* TextureManager::createEmptyTexture(uint32_t width, uint32_t height, int format) {
    ScopedLock lock(&mTableMutex);
    char name[64];
    std::snprintf(name, sizeof name, "emptytexture%i", gEmptyTextureCounter++);
    // Makes no GL call yet: the texture is not ready and has no image, so the next update()
    // creates it without pixels.
    Texture* texture = new Texture(Texture::TU_IMAGE, format, width, height);
    texture->setName(name, "default");
    mTable["default"][name] = texture;
    addMemoryLocked(texture->getMemorySize());
    {
        ScopedLock uploadLock(&mUploadListMutex);
        mUploadList.push_back(texture);
    }
    imageLogf("Creating empty texture... (%s)", name);
    return texture;
}

void TextureManager::update() {
    flushDestroyQueue();
    size_t index = 0;
    for (;;) {
        // Locked anew for each step, so other threads can register or release textures between two
        // uploads. index stays 0: a texture that uploads well is ready, and the next step erases
        // it. With A and B waiting, the steps are upload A, erase A, upload B, erase B, stop.
        ScopedLock lock(&mUploadListMutex);
        if (index >= mUploadList.size())
            break;
        Texture* texture = mUploadList[index];
        if (texture->isReady()) {
            mUploadList.erase(mUploadList.begin() + long(index));
            continue;
        }
        if (texture->upload() != 0) {
            // Creation failed: logged by the texture; it leaves the list and stays not ready, so
            // its draws keep being skipped and later frames do not try again.
            mUploadList.erase(mUploadList.begin() + long(index));
        }
    }
}

void TextureManager::flushDestroyQueue() {
    std::vector<Texture*> doomed;
    {
        ScopedLock lock(&mDeletionQueueMutex);
        // The queue is swapped out under the lock and deleted after it, so releasing threads do
        // not wait for the GL deletions. The swap leaves an empty vector without capacity, hence
        // the new reserve.
        doomed.swap(mDeletionQueue);
        mDeletionQueue.reserve(256);
    }
    for (Texture* texture : doomed)
        delete texture;
}

void TextureManager::releaseRenderTextures() {
    ScopedLock lock(&mTableMutex);
    // The textures stay in the table with their size and format, so pointers to them remain valid
    // and restoreRenderTextures() can create them again, without their former contents.
    forEachRenderTexture(mTable, [](Texture* texture) { texture->destroy(); });
}

void TextureManager::restoreRenderTextures() {
    ScopedLock lock(&mTableMutex);
    forEachRenderTexture(mTable, [](Texture* texture) { texture->reset(); });
}

uint32_t TextureManager::getTotalMemory() {
    ScopedLock lock(&mTableMutex);
    return mTotalMemory;
}

uint32_t TextureManager::getPeakMemory() {
    ScopedLock lock(&mTableMutex);
    return mPeakMemory;
}

size_t TextureManager::getTextureCount(const std::string& package) {
    ScopedLock lock(&mTableMutex);
    auto names = mTable.find(package);
    return names == mTable.end() ? 0 : names->second.size();
}

size_t TextureManager::getUploadListSize() {
    ScopedLock lock(&mUploadListMutex);
    return mUploadList.size();
}

size_t TextureManager::getDeletionQueueSize() {
    ScopedLock lock(&mDeletionQueueMutex);
    return mDeletionQueue.size();
}

}  // namespace TK
