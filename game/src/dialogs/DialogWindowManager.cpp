#include "dialogs/DialogWindowManager.h"

#include <algorithm>

namespace {

template <class T>
bool contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

template <class T>
void eraseFirst(std::vector<T*>& list, const T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end())
        list.erase(it);
}

}  // namespace

DialogWindowManager::~DialogWindowManager() {
    // Marked windows are the manager's to free; the others stay with their owners, which must not
    // hear from the manager any more.
    freeMarkedWindows();
    for (DialogWindow* window : mAll)
        window->removeListener(this);
    mAll.clear();
    mVisible.clear();
    mPending = nullptr;
}

void DialogWindowManager::freeMarkedWindows() {
    for (;;) {
        auto marked = std::find_if(mAll.begin(), mAll.end(), [](DialogWindow* w) { return w->isMarkedForDeletion(); });
        if (marked == mAll.end())
            break;
        DialogWindow* window = *marked;
        mAll.erase(marked);
        eraseFirst(mVisible, window);
        if (mPending == window)
            mPending = nullptr;
        delete window;
    }
}

void DialogWindowManager::registerWindow(DialogWindow* window) {
    if (window && !contains(mAll, window))
        mAll.push_back(window);
}

void DialogWindowManager::unregisterWindow(DialogWindow* window) {
    auto it = std::find(mAll.begin(), mAll.end(), window);
    if (it == mAll.end())
        return;
    mAll.erase(it);
    eraseFirst(mVisible, window);
    if (mPending == window)
        mPending = nullptr;
}

bool DialogWindowManager::isRegistered(const DialogWindow* window) const { return contains(mAll, window); }

void DialogWindowManager::requestDialog(DialogWindow* window, bool replace) {
    if (!window)
        return;
    if (!replace) {
        if (contains(mVisible, window))
            return;
        mVisible.push_back(window);
        window->addListener(this);
        mPending = nullptr;
        return;
    }
    if (!isBusy() || mVisible.empty()) {
        // Nothing on screen to wait for (a pending window alone is dropped, there is one slot).
        window->show(false);
        return;
    }
    mPending = window;
    mVisible.back()->hide();
}

bool DialogWindowManager::isBusy() const { return mBusyForTests || !mVisible.empty() || mPending != nullptr; }

void DialogWindowManager::hidden(DialogWindow* window) {
    eraseFirst(mVisible, window);
    if (mPending && mVisible.empty())
        mPending->show(false);
}

void DialogWindowManager::endAll() {
    mPending = nullptr;
    const std::vector<DialogWindow*> visible = std::move(mVisible);
    mVisible.clear();
    for (DialogWindow* window : visible) {
        for (AE::Marker* marker : {window->mShowMarker, window->mHideMarker})
            if (marker)
                marker->stop(false);
        window->setState(DialogWindow::HIDDEN);
        // Hiding the tree drops a press held in it.
        if (TK::UIWidget* tree = window->mTree.get())
            tree->hideForcibly();
    }
}

void DialogWindowManager::updateDialogs(float dt) {
    const std::vector<DialogWindow*> visible = mVisible;
    for (DialogWindow* window : visible)
        if (contains(mAll, window))  // an earlier window's update may have freed it
            window->update(dt);
    // Freeing a window may mark others (its own sub-dialogs): they go in the same pass.
    freeMarkedWindows();
}

void DialogWindowManager::refreshAll() {
    const std::vector<DialogWindow*> all = mAll;
    for (DialogWindow* window : all)
        if (contains(mAll, window) && !window->isMarkedForDeletion())
            window->refresh();
}

bool DialogWindowManager::isTopmost(const DialogWindow* window) const {
    return !mVisible.empty() && mVisible.back() == window;
}

void DialogWindowManager::forgetListener(DialogWindowListener* listener) {
    for (DialogWindow* window : mAll)
        window->removeListener(listener);
}
