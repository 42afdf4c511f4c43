#pragma once
// What the main mode tells the level map state (registered as "MainModeMap") after a level: the
// walk to make when the map shows again, and the stars and silver earned, which the map shows as
// awards; and that the progress was reset. The map state implements it; the mode finds it by the
// state's name.
#include <cstdint>

class MainModeMapLink {
public:
    virtual ~MainModeMapLink() = default;
    // openNext: the win dialog was closed with its next button; walk: the level had not been
    // finished before this play.
    virtual void setMoveRequest(bool openNext, bool walk) = 0;
    // The stars newly earned on the level.
    virtual void addStarAward(int32_t stars) = 0;
    // The silver earned in the level.
    virtual void addSilverAward(int32_t silver) = 0;
    // Every level is closed again but the first: what the map kept for the next time it shows
    // (the episode, the camera, the walk and the awards) belongs to the progress that is gone.
    virtual void onProgressReset() {}
};
