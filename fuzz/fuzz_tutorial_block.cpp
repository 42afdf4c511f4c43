// The profile block "tutorial": each sequence's saved place. The list holds three sequences of
// two lessons each; a block that loads is saved again and must load to the same places.
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "SaveStream.h"
#include "tutorial/TutorialList.h"

namespace {

// Ignores every event, so within this target the places come from loading alone and not from play.
class QuietLesson : public TutorialLesson {
public:
    explicit QuietLesson(TutorialLessonListener* sequence) : TutorialLesson(sequence) {}
    void onEvent(GameEvent*) override {}
};

// Gives the indices in list order, so two results can be compared sequence by sequence.
std::vector<int32_t> places(const TutorialList& list) {
    std::vector<int32_t> out;
    for (const auto& sequence : list.getSequences())
        out.push_back(sequence->getCurrentIndex());
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    fuzz::run([&] {
        TutorialList list;
        for (const char* name : {"tutorial_first_level_lua", "tutorial_boosters_lua", "tutorial_map_lua"}) {
            auto* sequence = new TutorialSequence(name, TutorialSequence::Empty{});
            sequence->addLesson(new QuietLesson(sequence));
            sequence->addLesson(new QuietLesson(sequence));
            list.add(sequence);
        }
        SaveReader in(data, size);
        if (!list.load(in))
            return;
        // A current lesson must exist exactly while the index is below the lesson count. With two
        // lessons, 0 and 1 must give one and 2 or more must give none. The abort is no exception,
        // so fuzz::run does not swallow it.
        for (const auto& sequence : list.getSequences())
            if (sequence->getCurrentIndex() < 0 ||
                (sequence->getCurrentLesson() != nullptr) != (sequence->getCurrentIndex() < sequence->getLessonCount()))
                std::abort();
        std::vector<uint8_t> saved;
        SaveWriter out(saved);
        list.save(out);
        // Taken before the second load, because that load writes into the same list and would
        // leave nothing to compare with.
        const std::vector<int32_t> before = places(list);
        SaveReader again(saved);
        if (!list.load(again) || places(list) != before)
            std::abort();
    });
    return 0;
}
