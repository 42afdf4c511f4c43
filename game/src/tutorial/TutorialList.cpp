/*
 * Passes events, clicks, frame updates and restarts on to the sequences it owns, and saves and
 * restores their places by name. Several sequences can be in progress at once, so an event goes
 * through them in order until consumed, while a click needs the consent of all that are
 * incomplete.
 */
#include "tutorial/TutorialList.h"

#include <map>

#include "LogSystem.h"
#include "SaveStream.h"

TutorialList::~TutorialList() { mSequences.clear(); }

TutorialList* TutorialList::getInstance() {
    // The new object is not kept here: the function relies on construction to set the instance
    // pointer.
    if (!instancePointer())
        new TutorialList();
    return instancePointer();
}

void TutorialList::destroyInstance() { delete instancePointer(); }

void TutorialList::add(TutorialSequence* sequence) {
    if (!sequence)
        return;
    // Two owning pointers to one sequence would delete it twice.
    for (const auto& present : mSequences)
        if (present.get() == sequence)
            return;
    mSequences.emplace_back(sequence);
}

bool TutorialList::postEvent(GameEvent* event) {
    // Ownership is taken at once, so the event is deleted on every way out, after its result has
    // been read.
    std::unique_ptr<GameEvent> owned(event);
    if (!owned)
        return true;
    // Handlers must not add a sequence during this loop, since growing the vector would invalidate
    // it.
    for (const auto& sequence : mSequences) {
        if (sequence->isComplete())
            continue;
        sequence->onEvent(owned.get());
        if (owned->isConsumed())
            break;
    }
    return owned->getResult();
}

bool TutorialList::isClickAllowed(const TK::Point& cell) {
    for (const auto& sequence : mSequences)
        if (!sequence->isComplete() && !sequence->isClickAllowed(cell))
            return false;
    return true;
}

bool TutorialList::isLessonActive() const {
    for (const auto& sequence : mSequences)
        if (sequence->isLessonActive())
            return true;
    return false;
}

void TutorialList::update(float dt) {
    for (const auto& sequence : mSequences)
        sequence->update(dt);
}

void TutorialList::restartAll() {
    for (const auto& sequence : mSequences)
        sequence->restart();
}

void TutorialList::save(SaveWriter& out) const {
    out.writeI32(static_cast<int32_t>(mSequences.size()));
    for (const auto& sequence : mSequences) {
        out.writeString(sequence->getName());
        // The lowest byte goes first: index 258 is written as 2, 1, 0, 0. A completed sequence
        // normally saves its lesson count, so if a lesson is appended to its file later, loading
        // resumes at that lesson.
        const uint32_t index = static_cast<uint32_t>(sequence->getCurrentIndex());
        out.writeByteVector({static_cast<uint8_t>(index), static_cast<uint8_t>(index >> 8),
                             static_cast<uint8_t>(index >> 16), static_cast<uint8_t>(index >> 24)});
    }
}

bool TutorialList::load(SaveReader& in) {
    // Each entry takes at least its name's 0 byte and the block's length.
    const int32_t count = in.readI32();
    // Dividing avoids the overflow that count * 5 could cause. With 12 bytes left at most 2
    // entries fit, so a count of 3 is refused before anything is read.
    if (in.failed() || count < 0 || static_cast<size_t>(count) > in.remaining() / 5) {
        TK::logf("ERROR: the tutorial block gives %d sequences for %zu bytes", count, in.remaining());
        return false;
    }
    // Everything is read before any sequence is touched, so a block cut short changes nothing. If
    // a name occurs twice, the later entry wins.
    std::map<std::string, std::vector<uint8_t>> saved;
    for (int32_t i = 0; i < count; ++i) {
        const std::string name = in.readString();
        std::vector<uint8_t> block;
        in.readByteVector(block);
        if (in.failed()) {
            TK::logf("ERROR: the tutorial block is cut short in sequence %d", i);
            return false;
        }
        saved[name] = std::move(block);
    }
    for (const auto& sequence : mSequences) {
        auto entry = saved.find(sequence->getName());
        if (entry == saved.end())
            continue;
        const std::vector<uint8_t>& block = entry->second;
        // A bad place costs just this sequence; the others are still restored and the load
        // succeeds.
        if (block.size() != 4) {
            TK::logf("ERROR: the tutorial place of '%s' has %zu bytes, not 4; it is not restored",
                     sequence->getName().c_str(), block.size());
            continue;
        }
        const int32_t index = static_cast<int32_t>(uint32_t(block[0]) | uint32_t(block[1]) << 8 |
                                                   uint32_t(block[2]) << 16 | uint32_t(block[3]) << 24);
        if (index < 0) {
            TK::logf("ERROR: the tutorial place of '%s' is %d; it is not restored", sequence->getName().c_str(), index);
            continue;
        }
        sequence->setCurrentIndex(index);
    }
    return true;
}
