#pragma once
// The book helper of scene lists: the list is shown page by page (a page is the mask's extent
// along the axis). A drag snaps to the page it reaches by toScrolling of the way; the buttons
// "#btn_next", "#btn_prev", "#btn_begin" and "#btn_end" act when pressed; the page bar
// "#page_bar" shows the page with its markers "#page1", "#page2", ... and its children of those
// names go to their page when released over; the wheel turns pages. Pages move at listTime
// seconds each. "#listTime:N" and "#toScrolling:N" children of "#list" set the two times.
#include <string>
#include <vector>

#include "ui/UIScrollingHelper.h"

namespace TK {

class BookScrollingHelper;

struct BookPageButton {
    AE::ISceneNode* node = nullptr;
    int state = 0;
    int pageNumber = 0;  // from 1
};

class BookPageBar {
public:
    BookPageBar(BookScrollingHelper& owner, AE::ISceneNode* node);
    void step();
    void showPage(int page);
    int getCurrentPage() const { return mCurrentPage; }
    const std::vector<BookPageButton>& getPageButtons() const { return mPageButtons; }

private:
    void setState(BookPageButton& button, int state);

    BookScrollingHelper& mOwner;
    AE::ISceneNode* mNode;
    int mCurrentPage = -1;
    BookPageButton* mHovered = nullptr;
    std::vector<BookPageButton> mPageButtons;
};

class BookNavigationButton {
public:
    BookNavigationButton(BookScrollingHelper& owner, AE::ISceneNode* node);
    // True while the pointer is over the button.
    bool step();
    int getState() const { return mState; }
    AE::ISceneNode* getNode() const { return mNode; }

private:
    void setState(int state);

    BookScrollingHelper& mOwner;
    AE::ISceneNode* mNode;
    int mState = 0;
};

class BookScrollingHelper : public ScrollingHelper {
public:
    BookScrollingHelper(UISceneList& owner, AE::ISceneNode* scene);
    ~BookScrollingHelper() override;

    void update(float dt) override;
    // The next page forward, the previous one backward, with the pointer over the mask.
    void scrollStep(bool forward) override;

    // The fractional page shown, from 0.
    float getCurrentPage() const;
    int getLastPage() const;
    void goToPage(float page);
    void nextPage();
    void previousPage();
    void firstPage() { goToPage(0.0f); }
    void lastPage() { goToPage(float(getLastPage())); }

    float getToScrolling() const { return mToScrolling; }
    float getListTime() const { return mListTime; }
    float getRemaining() const { return mRemaining; }
    float getToPage() const { return mToPage; }
    // The mask's extent along the axis (read when used: the list learns its axis after it made
    // its helper).
    float getPageSize() const;
    BookPageBar* getPageBar() const { return mPageBar; }
    const std::vector<BookNavigationButton*>& getButtons() const { return mButtons; }

private:
    void animateTo(float page);
    void dragStep();
    void pageStep(float dt);

    Vector2<float> mDragStart;
    Vector2<float> mDragStartList;
    float mToScrolling = 0.45f;
    float mListTime = 0.18f;
    float mRemaining = 0.0f;
    float mFromPage = 0.0f;
    float mToPage = 0.0f;
    BookPageBar* mPageBar = nullptr;
    std::vector<BookNavigationButton*> mButtons;
};

}  // namespace TK
