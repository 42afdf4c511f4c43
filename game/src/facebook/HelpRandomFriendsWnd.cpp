/*
 * Offers a random handful of help candidates and sends one request to those left checked.
 * fillFriends() builds the rows from the facade's friends, the user changes the marks, and
 * sendClicked() joins the checked id texts into a single recipient string. When the session has
 * closed, updatePhotos() empties the list instead of touching the users behind the rows.
 */
#include "facebook/HelpRandomFriendsWnd.h"

#include <cstdlib>
#include <vector>

#include "StringUtils.h"
#include "animationeditor/SceneNode.h"
#include "facebook/FacebookIntegration.h"
#include "facebook/FacebookRequestParams.h"
#include "facebook/HelpItem.h"
#include "ui/TextManager.h"
#include "ui/UISceneList.h"

HelpRandomFriendsWnd::HelpRandomFriendsWnd() : CheckListWindow("help_random_friends_wnd_ui", "HelpRandomFriendsWnd") {
    connectButton<HelpRandomFriendsWnd>("btnOk", &HelpRandomFriendsWnd::sendClicked);
}

void HelpRandomFriendsWnd::fillFriends() {
    FacebookIntegration* social = FacebookIntegration::instancePointer();
    std::vector<FacebookUser*> candidates;
    if (social)
        for (FacebookUser* user : social->getFriends())
            if (user->helpCandidate)
                candidates.push_back(user);
    // Rows of an earlier offer go even when there are no new candidates; the window is then not
    // shown.
    clearItems();
    if (!mList)
        return;
    const size_t count = std::min<size_t>(kMaxFriends, candidates.size());
    for (size_t n = 0; n < count; ++n) {
        // Draws without repeats, because each pick is erased from the candidates. With 8
        // candidates the index ranges over 0-7, then 0-6, down to 0-3 for the fifth pick. As count
        // never exceeds the starting size, the divisor is never 0.
        const size_t r = size_t(std::rand()) % candidates.size();
        mList->addItem(new HelpItem(this, candidates[r]));
        candidates.erase(candidates.begin() + std::ptrdiff_t(r));
    }
    if (itemCount() > 0) {
        // The window comes with its select-all mark on: every friend offered is asked.
        checkAll(true);
        show(true);
    }
}

void HelpRandomFriendsWnd::updatePhotos() {
    const FacebookIntegration* social = FacebookIntegration::instancePointer();
    if (!social || !social->isSessionOpen()) {
        clearItems();
        return;
    }
    for (int i = 0; i < itemCount(); ++i)
        if (auto* item = dynamic_cast<HelpItem*>(itemAt(i)))
            item->updatePhoto();
}

std::string HelpRandomFriendsWnd::checkedRecipients() const {
    std::string recipients;
    for (int i = 0; i < itemCount(); ++i) {
        auto* item = dynamic_cast<HelpItem*>(itemAt(i));
        if (!item || !item->isChecked())
            continue;
        // The comma goes before every id but the first: 12 and 34 give "12,34", and no checked row
        // gives an empty string.
        if (!recipients.empty())
            recipients += ',';
        recipients += item->getIdText();
    }
    return recipients;
}

void HelpRandomFriendsWnd::sendClicked() {
    const std::string recipients = checkedRecipients();
    const std::string params = social::makeRequestParams(social::kTakeSteps);
    std::string text;
    if (TK::TextManager* texts = TK::TextManager::instancePointer())
        text = TK::toMultiByteString(texts->translate("SEND_STEPS_REQUEST_TEXT"));
    if (FacebookIntegration* social = FacebookIntegration::instancePointer())
        social->sendRequest(text.c_str(), recipients.c_str(), "", params.c_str());
    hide();
}
