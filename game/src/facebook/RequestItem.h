#pragma once
// One incoming request in the request window: the sender's photo, a title, the gift's icon and a
// description naming the sender, and a check mark. Accepting a "takeLife" request gives the main
// mode a heart, a "takeSteps" request sets its gifted moves to 3; other types change nothing. The
// profile is saved after a gift.
#include <cstdint>
#include <string>

#include "facebook/FacebookUser.h"
#include "facebook/SocialCheckItem.h"

class RequestItem : public SocialCheckItem {
public:
    // The request's sender must be known to the facade (the window makes items only for those).
    RequestItem(CheckBoxListener* owner, const FacebookRequest& request);

    // The sender's photo, when the sender is still known and has one.
    void updatePhoto();
    void accept();
    bool isDone() const { return mDone; }
    const std::string& getType() const { return mType; }
    uint64_t getFromUserId() const { return mFromUserId; }

    // The moves a gift of moves gives (a plain store, not added to earlier gifts).
    static constexpr int32_t kGiftedMoves = 3;

private:
    uint64_t mFromUserId;
    std::u16string mFromName;
    std::string mRequestId;
    std::string mType;
    int32_t mValue = 0;
    bool mDone = false;
};
