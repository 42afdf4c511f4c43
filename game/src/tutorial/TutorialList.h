#pragma once
// The tutorial lessons of the game: the sequences read at the start, whether a click on a cell is
// allowed, whether a lesson is showing, and the game events the lessons follow.
//
// Stand-in: allows every click; an event reaches no lesson and is deleted. The tutorial subsystem
// replaces the rules. Without an instance every click is allowed.
#include <memory>
#include <vector>

#include "Point.h"
#include "Singleton.h"
#include "tutorial/GameEvent.h"
#include "tutorial/TutorialSequence.h"

class TutorialList : public TK::Singleton<TutorialList> {
public:
    virtual bool isClickAllowed(const TK::Point& /*cell*/) { return true; }
    // Per frame, after the current game state's update.
    virtual void update(float /*dt*/) {}
    // Whether a lesson is showing (never, until the lessons exist).
    virtual bool isLessonActive() const { return false; }

    // Takes ownership; the sequences go with the list.
    void addSequence(TutorialSequence* sequence) { mSequences.emplace_back(sequence); }
    const std::vector<std::unique_ptr<TutorialSequence>>& getSequences() const { return mSequences; }
    // Takes ownership of the event and deletes it; answers its result.
    virtual bool postEvent(GameEvent* event) {
        std::unique_ptr<GameEvent> owned(event);
        return owned ? owned->getResult() : true;
    }

private:
    std::vector<std::unique_ptr<TutorialSequence>> mSequences;
};
