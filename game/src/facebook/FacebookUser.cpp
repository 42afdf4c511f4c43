/*
 * Keeps a request value's type tag in step with its payload, and guards a person's photo with the
 * record's mutex.
 */
#include "facebook/FacebookUser.h"

#include <cstring>

#include "Sprite.h"
#include "SpriteManager.h"

FacebookParam& FacebookParam::operator=(const FacebookParam& other) {
    // clear() would wipe the text about to be copied if both sides were one object.
    if (this == &other)
        return *this;
    clear();
    name = other.name;
    type = other.type;
    if (type == kStringType)
        text = other.text;
    else
        std::memcpy(value, other.value, sizeof(value));
    return *this;
}

void FacebookParam::clear() {
    if (type == kStringType)
        text.clear();
    type = 0;
}

FacebookUser::FacebookUser() { mutex.init(1); }

FacebookUser::~FacebookUser() {
    // releasePhoto() locks the mutex, so it must run before destroy().
    releasePhoto();
    mutex.destroy();
}

void FacebookUser::setId(uint64_t newId) {
    id = newId;
    idText = std::to_string(newId);
}

void FacebookUser::releasePhoto() {
    TK::ScopedLock lock(&mutex);
    if (photo) {
        if (auto* sprites = TK::SpriteManager<TK::Sprite>::instancePointer())
            sprites->destroySprite(photo);
        photo = nullptr;
    }
    photoLoaded = false;
}
