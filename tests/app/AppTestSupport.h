/*
 * Stands in for the real window with plain fields: a test sets what the code under test will read,
 * runs it, then checks the counters and the last arguments. The application double overrides its
 * hooks without calling the base versions, so the list shows which hooks ran and in what order.
 */
#pragma once
// A window host that records what the window procedure asks of it, and an application that
// counts its hooks.
#include <string>
#include <vector>

#include "Application.h"
#include "MainWindow.h"

struct RecordingHost : TK::platform::WindowHost {
    TK::platform::DisplayMetrics metrics;
    // What getWindowPosition() answers. applyWindowed() stores its argument in lastPosition and
    // does not move this one.
    TK::Point currentPosition{100, 50};
    bool minimized = false;
    int restores = 0, minimizes = 0, raises = 0, fullscreens = 0, windoweds = 0;
    // These two flags keep the latest value, not a count, so a call that repeats the default
    // leaves no trace.
    bool cursorShown = true;
    bool screenSaverAllowed = true;
    TK::Point lastPosition, lastOuter, lastClient, lastMin, lastMax;

    RecordingHost() {
        metrics.desktop = TK::Point(1920, 1080);
        metrics.workWidth = 1920;
        metrics.workHeight = 1040;
        metrics.frame = 4;
        metrics.caption = 23;
    }
    TK::platform::DisplayMetrics getMetrics() override { return metrics; }
    TK::Point getWindowPosition() override { return currentPosition; }
    void restore() override {
        ++restores;
        minimized = false;
    }
    void minimize() override {
        ++minimizes;
        minimized = true;
    }
    bool isMinimized() override { return minimized; }
    void raise() override { ++raises; }
    // Shares lastClient with applyWindowed(), so the counters tell which of the two ran;
    // lastPosition and lastOuter keep their values from the last windowed call.
    void applyFullscreen(const TK::Point& size) override {
        ++fullscreens;
        lastClient = size;
    }
    void applyWindowed(const TK::Point& position, const TK::Point& outer, const TK::Point& client) override {
        ++windoweds;
        lastPosition = position;
        lastOuter = outer;
        lastClient = client;
    }
    void setTrackSizes(const TK::Point& minimum, const TK::Point& maximum) override {
        lastMin = minimum;
        lastMax = maximum;
    }
    void setScreenSaverAllowed(bool allowed) override { screenSaverAllowed = allowed; }
    void showSystemCursor(bool shown) override { cursorShown = shown; }
    bool readPointer(TK::Point*) override { return false; }
};

struct CountingApplication : Application {
    // Built after the Application base, so a hook called from the base constructor does not reach
    // these overrides.
    std::vector<std::string> calls;
    void onUpdate() override { calls.push_back("onUpdate"); }
    void onRender() override { calls.push_back("onRender"); }
    void create() override { calls.push_back("create"); }
    void destroy() override { calls.push_back("destroy"); }
    void onUpdateLoading() override { calls.push_back("onUpdateLoading"); }
    void renderOverlay() override { calls.push_back("renderOverlay"); }
};
