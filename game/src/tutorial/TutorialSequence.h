#pragma once
// One tutorial: its lessons, read from the lesson file of its key.
//
// Stand-in: the lessons do not exist yet; a sequence keeps its key.
#include <string>

class TutorialSequence {
public:
    explicit TutorialSequence(std::string key) : mKey(std::move(key)) {}
    virtual ~TutorialSequence() = default;
    const std::string& getKey() const { return mKey; }

private:
    std::string mKey;
};
