/*
 * Lists the incoming requests as rows that can be checked and carries out the checked ones when
 * the player accepts. fillRequests builds the rows, updatePhotos refreshes them while the session
 * is open and drops them once it is closed, and acceptClicked removes the rows whose work is done.
 */
#include "facebook/FacebookRequestWnd.h"

#include "facebook/FacebookIntegration.h"
#include "facebook/RequestItem.h"
#include "ui/UISceneList.h"

namespace {

bool sessionOpen() {
    const FacebookIntegration* social = FacebookIntegration::instancePointer();
    return social && social->isSessionOpen();
}

}  // namespace

FacebookRequestWnd::FacebookRequestWnd() : CheckListWindow("requests_wnd_ui", "RequestsWnd") {
    connectButton<FacebookRequestWnd>("btnOk", &FacebookRequestWnd::acceptClicked);
}

void FacebookRequestWnd::fillRequests(const std::vector<FacebookRequest>& requests) {
    clearItems();
    FacebookIntegration* social = FacebookIntegration::instancePointer();
    if (!mList || !social)
        return;
    // A request from someone who is neither the player nor a friend gets no row.
    for (const FacebookRequest& request : requests)
        if (social->findUser(request.fromUserId))
            mList->addItem(new RequestItem(this, request));
    // The new rows come unchecked: the select-all mark left on by the rows taken before goes.
    thumbFollowsItems();
}

bool FacebookRequestWnd::hasRequests() const { return sessionOpen() && itemCount() > 0; }

void FacebookRequestWnd::updatePhotos() {
    if (!sessionOpen()) {
        clearItems();
        return;
    }
    for (int i = 0; i < itemCount(); ++i)
        if (auto* item = dynamic_cast<RequestItem*>(itemAt(i)))
            item->updatePhoto();
}

void FacebookRequestWnd::acceptClicked() {
    int i = 0;
    while (i < itemCount()) {
        auto* item = dynamic_cast<RequestItem*>(itemAt(i));
        if (item && item->isChecked()) {
            item->accept();
            if (item->isDone()) {
                // Taken out before it is deleted, so the list holds no dead row. The next row then
                // moves to index i, which is why i is not advanced.
                mList->removeItem(item);
                delete item;
                continue;
            }
        }
        ++i;
    }
    hide();
}
