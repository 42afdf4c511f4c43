#pragma once
// The tutorial sequences of the game, in the order they were added: the router of every game
// event, the board's question whether a click on a cell is allowed, the per-frame update of the
// current lessons, the restart of the whole tutorial and the profile block "tutorial" with each
// sequence's place.
//
// The block: an i32 count, then per sequence its name and a 0 byte, a u32 length (4) and its
// current index as an i32 (little-endian). Loading restores the sequences whose names are saved;
// others keep their place, saved names without a sequence are ignored.
#include <memory>
#include <string>
#include <vector>

#include "Point.h"
#include "ProfileComponent.h"
#include "Singleton.h"
#include "tutorial/GameEvent.h"
#include "tutorial/LessonRouter.h"
#include "tutorial/TutorialSequence.h"

class TutorialList : public TK::Singleton<TutorialList>, public ProfileComponent, public LessonRouter {
public:
    TutorialList() = default;
    ~TutorialList() override;

    // The list, made empty on first use.
    static TutorialList* getInstance();
    // Deletes the list with its sequences.
    static void destroyInstance();

    // Takes ownership; a sequence already in the list is not added again.
    void add(TutorialSequence* sequence);
    const std::vector<std::unique_ptr<TutorialSequence>>& getSequences() const { return mSequences; }

    // Takes ownership of the event: each sequence with a current lesson hears it in turn until
    // one consumes it; then the event's result is answered and the event deleted.
    bool postEvent(GameEvent* event) override;
    // False as soon as a sequence's current lesson refuses the cell.
    bool isClickAllowed(const TK::Point& cell) override;
    // Some sequence's current lesson is showing.
    bool isLessonActive() const override;
    // Per frame: every current lesson's update.
    virtual void update(float dt);
    // Every sequence back to its first lesson.
    void restartAll() override;

    // The profile block "tutorial".
    std::string getComponentName() const override { return "tutorial"; }
    void save(SaveWriter& out) const override;
    // False when the block is damaged (nothing is changed then).
    bool load(SaveReader& in) override;

private:
    std::vector<std::unique_ptr<TutorialSequence>> mSequences;
};
