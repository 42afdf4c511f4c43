#pragma once
// A modal window of the game and the receiver of its show and hide ends.
//
// Stand-in: no widget and no scene yet; a window keeps its listeners, its result code and its
// deletion mark, and hide() tells the listeners at once. The dialog subsystem replaces it.
#include <algorithm>
#include <cstdint>
#include <vector>

class DialogWindow;

class DialogWindowListener {
public:
    virtual ~DialogWindowListener() = default;
    // The window has finished showing.
    virtual void shown(DialogWindow* /*window*/) {}
    // The window has finished hiding; its result code is set.
    virtual void hidden(DialogWindow* /*window*/) {}
};

class DialogWindow {
public:
    virtual ~DialogWindow() = default;

    virtual void show(bool /*replace*/) {
        mVisible = true;
        for (DialogWindowListener* listener : std::vector<DialogWindowListener*>(mListeners))
            listener->shown(this);
    }
    virtual void hide() {
        mVisible = false;
        for (DialogWindowListener* listener : std::vector<DialogWindowListener*>(mListeners))
            listener->hidden(this);
    }
    bool isVisible() const { return mVisible; }

    void addListener(DialogWindowListener* listener) {
        if (std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
            mListeners.push_back(listener);
    }
    void removeListener(DialogWindowListener* listener) {
        auto it = std::find(mListeners.begin(), mListeners.end(), listener);
        if (it != mListeners.end())
            mListeners.erase(it);
    }
    void setResult(int32_t result) { mResult = result; }
    int32_t getResult() const { return mResult; }
    void markForDeletion() { mMarkedForDeletion = true; }
    bool isMarkedForDeletion() const { return mMarkedForDeletion; }

private:
    std::vector<DialogWindowListener*> mListeners;
    int32_t mResult = 0;
    bool mVisible = false;
    bool mMarkedForDeletion = false;
};
