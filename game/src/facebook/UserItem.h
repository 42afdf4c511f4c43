#pragma once
// A friend's (or the player's) row in the level dialogs' friend lists: photo, first name and the
// level score, in the layout of the left list or of the bottom list. "#heart" invites a click that
// sends the friend a life; "#check" shows that one was sent.
//
// UserItemController owns the behaviour of the pair of rows of one user: a click on either sends
// the friend a life ("takeLife") once. It listens to the social messages only from the click to the
// answer (19 sent, 20 or 21 not sent) and leaves the dispatcher when it is destroyed. The rows
// themselves belong to the lists they are added to; the controller only sees whether they still
// live.
#include <cstdint>
#include <string>

#include "LifeHandle.h"
#include "facebook/FacebookMessage.h"
#include "ui/UISceneListItem.h"

class FacebookUser;

class UserItem : public TK::UISceneListItem {
public:
    // The user must exist (the dialogs make rows only for users the facade knows).
    UserItem(FacebookUser* user, int32_t score, bool leader, bool left);

    // Reads the row while it lives and null once it has been deleted, whoever deleted it (its
    // list, the list going with its tree, or an owner): unlike the row's address, a row made later
    // in the same place does not pass for it.
    using Handle = TK::LifeHandle<UserItem>;
    Handle handle() const { return mSelf.handle(); }

    // "#heart" while not sent, "#check" once sent.
    void setSentState(bool sent);

private:
    TK::LifeCell<UserItem> mSelf{this};
};

class UserItemController : public TK::UISceneListItemListener, public FacebookMessageListener {
public:
    // sent: a life went to this user less than a day ago. The player's own rows take no clicks.
    UserItemController(FacebookUser* user, int32_t score, bool leader, bool sent);
    ~UserItemController() override = default;

    // Null once the row has been deleted.
    UserItem* getLeftItem() const { return mLeftItem.get(); }
    UserItem* getBottomItem() const { return mBottomItem.get(); }
    bool isSent() const { return mSent; }
    int32_t getRequestHandle() const { return mRequestHandle; }

    // A click on either row: the life request, once.
    void onEvent(TK::UISceneListItem* item, const std::string& elementName) override;
    // The answer to this controller's request.
    void onMessage(const FacebookMessage* message) override;

private:
    FacebookUser* mUser;
    UserItem::Handle mLeftItem;
    UserItem::Handle mBottomItem;
    int32_t mRequestHandle = 0;
    bool mSent;
};
