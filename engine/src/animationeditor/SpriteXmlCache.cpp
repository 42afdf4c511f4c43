/*
 * Lends parsed sprite XML documents from one process-wide list. acquire searches the list for a
 * free match and otherwise loads a new document; release ends the loan, and clear drops the
 * entries nobody holds. Two locks work together: the list lock covers each walk or change of the
 * vector, while an entry's own mutex stays locked from acquire until release and so marks the
 * loan.
 */
#include "animationeditor/SpriteXmlCache.h"

#include <atomic>
#include <mutex>

#include "LogSystem.h"
#include "XmlDataReader.h"

namespace AE {

namespace {

std::atomic<int> gDataVersion{0};

// The list itself is guarded: loading jobs walk and extend it at the same time.
std::mutex& listLock() {
    static std::mutex lock;
    return lock;
}
std::vector<std::unique_ptr<SpriteXmlCache::Entry>>& entries() {
    static std::vector<std::unique_ptr<SpriteXmlCache::Entry>> list;
    return list;
}

}  // namespace

int getDataVersion() { return gDataVersion.load(); }
void setDataVersion(int version) { gDataVersion.store(version); }

SpriteXmlCache::Entry::Entry() { mutex.init(0); }
SpriteXmlCache::Entry::~Entry() = default;

bool SpriteXmlCache::Entry::tryAcquire() {
    // A nonzero result from tryLock means the lock was not obtained.
    if (mutex.tryLock())
        return false;  // busy
    inUse = true;
    return true;
}

void SpriteXmlCache::Entry::release() {
    inUse = false;
    mutex.unlock();
}

std::string SpriteXmlCache::documentName(const std::string& name) {
    // "hero_sprites" and plain "hero" both give "hero_sxml"; "hero_sprites_hd" does too, because
    // the cut drops the tail as well.
    const size_t at = name.rfind("_sprites");
    return (at == std::string::npos ? name : name.substr(0, at)) + "_sxml";
}

TK::XmlDataReader* SpriteXmlCache::acquire(const std::string& name, const std::string& package) {
    {
        std::lock_guard<std::mutex> guard(listLock());
        for (auto& entry : entries()) {
            if (entry->name == name && entry->package == package && entry->tryAcquire()) {
                ++entry->useCount;
                // The last user may have left the cursor deep in the document, so a reused reader
                // starts from the root again.
                entry->reader->setRoot();
                return entry->reader.get();
            }
        }
    }
    // A new entry; the document is read outside the list lock.
    auto entry = std::make_unique<Entry>();
    entry->name = name;
    entry->package = package;
    entry->reader = std::make_unique<TK::XmlDataReader>();
    entry->reader->load(documentName(name), package);
    ++entry->useCount;
    // Taken before the entry joins the list, so no other thread can borrow it first.
    entry->tryAcquire();
    TK::XmlDataReader* reader = entry->reader.get();
    std::lock_guard<std::mutex> guard(listLock());
    TK::logf(">>> XML Cache %s: %s (%i)", package.c_str(), name.c_str(), int(entries().size()));
    entries().push_back(std::move(entry));
    return reader;
}

void SpriteXmlCache::release(TK::XmlDataReader* reader) {
    std::lock_guard<std::mutex> guard(listLock());
    for (auto& entry : entries())
        if (entry->reader.get() == reader && entry->inUse)
            entry->release();
}

void SpriteXmlCache::clear() {
    std::lock_guard<std::mutex> guard(listLock());
    auto& list = entries();
    for (auto it = list.begin(); it != list.end();) {
        // Taking the entry proves it idle; it is unlocked again before erase destroys its mutex.
        if ((*it)->tryAcquire()) {
            (*it)->release();
            it = list.erase(it);
        } else {
            ++it;
        }
    }
}

size_t SpriteXmlCache::getEntryCount() {
    std::lock_guard<std::mutex> guard(listLock());
    return entries().size();
}

void clearSpriteXmlCache() { SpriteXmlCache::clear(); }

}  // namespace AE
