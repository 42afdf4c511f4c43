#pragma once
// The course as the window checks meet it: a window brought to rest before its frame is read, and
// the first level played from its start window. The time a window takes to show and fade in runs
// on the updates alone; the checks draw the frames they read.
#include <string>

#include "course/CourseFixture.h"

namespace coursetest {

class WindowCheckFixture : public CourseFixture {
public:
    // Time until the window has shown and its widgets' fades are over, then a frame (the
    // textures first drawn in it are uploaded at its end). Long steps: the show and the fades are
    // over sooner.
    void settleShown(DialogWindow* window, const std::string& name) {
        for (int i = 0; i < 60 && window->getState() != DialogWindow::SHOWN; ++i)
            step(0.1);
        ASSERT_EQ(window->getState(), DialogWindow::SHOWN) << name;
        // What plays once shown (the stars a win brings) played to its end.
        for (int i = 0; i < 5; ++i)
            step(0.1);
        frame(0.1);
    }
    // The first level begun from its start window, opened as the map opens it and played with a
    // click on its button, and ready for a move.
    void playFirstLevel() {
        PlayLevelWindow* start = mode->getPlayLevelWindow();
        start->loadLevelInfo(mode->findLevel(0), false);
        ASSERT_NO_FATAL_FAILURE(settleShown(start, "the start window"));
        ASSERT_NO_FATAL_FAILURE(clickButton(start, "btnPlay"));
        ASSERT_TRUE(untilBegun());
        for (int i = 0; i < 600 && !ready(); ++i)
            step();
    }
};

}  // namespace coursetest
