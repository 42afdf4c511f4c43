#pragma once
// The incoming requests (lives and moves sent by friends), each with a check mark. "btnOk" accepts
// the checked ones into the game and takes them off the list, then hides the window. Owned by the
// level map, filled from the requests message.
#include <vector>

#include "facebook/CheckListWindow.h"
#include "facebook/FacebookUser.h"

class FacebookRequestWnd : public CheckListWindow {
public:
    FacebookRequestWnd();

    // One item per request whose sender the facade knows, unchecked; the others are left out. The
    // select-all mark follows the new items.
    void fillRequests(const std::vector<FacebookRequest>& requests);
    // A session is open and the list is not empty.
    bool hasRequests() const;
    int requestCount() const { return itemCount(); }
    // With a session: every item shows its sender's photo; without one the list is emptied.
    void updatePhotos();

    void acceptClicked();
};
