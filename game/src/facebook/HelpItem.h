#pragma once
// One friend in the ask-friends window: the friend's photo, a title naming the friend, a text, the
// moves gift icon and a check mark.
#include <string>

#include "facebook/SocialCheckItem.h"

class FacebookUser;

class HelpItem : public SocialCheckItem {
public:
    HelpItem(CheckBoxListener* owner, FacebookUser* user);

    void updatePhoto();
    FacebookUser* getUser() const { return mUser; }
    // The friend's id text, kept from the start (it stays valid after the friends are cleared).
    const std::string& getIdText() const { return mIdText; }

private:
    FacebookUser* mUser;
    std::string mIdText;
};
