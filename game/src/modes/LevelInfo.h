#pragma once
// One level of the course: its file, title, backgrounds and star thresholds, and what the player
// reached in it.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct LevelInfo {
    static constexpr int32_t kDefaultStars[3] = {500, 1000, 2000};

    int32_t id = 0;    // running number over every level of the course
    std::string file;  // the level script's key without suffix and "_lua"
    std::string title;
    bool titleIsKey = false;  // the title is a key of the text manager
    std::string back1;
    std::string back2;
    std::string movieScene;  // played after the level's first win; empty for none
    std::array<int32_t, 3> stars{kDefaultStars[0], kDefaultStars[1], kDefaultStars[2]};
    bool finished = false;
    int32_t bestScore = 0;

    // The level script's key for a mode suffix.
    std::string scriptKey(const std::string& suffix) const { return file + suffix + "_lua"; }
    // Reads the thresholds from the array "stars" of the level's table "GameField": at most three
    // entries, in order; a missing or unusable entry keeps its default (500, 1000, 2000).
    void loadStars(const std::string& suffix);
    // The stars (0 to 3) a score earns: thresholds counted from the first while the score reaches
    // them. A score of -1 stands for the best score.
    int32_t getStarsForScore(int32_t score) const;

    // Other players' results of the level (player id, value) from the remote storage: those above
    // 0 in storage order cut to the limit (one less when the player's own entry is there, which is
    // then added), sorted by value, highest first. Empty while the storage holds nothing.
    using Result = std::pair<uint64_t, int32_t>;
    std::vector<Result> getFriendsResults(int32_t limit) const;
    // Other players' entries of value 0, in storage order.
    std::vector<Result> getUnseenFriendsResults() const;
    // The selection of getFriendsResults over given entries.
    static std::vector<Result> pickFriendsResults(const std::map<uint64_t, int32_t>& entries, uint64_t own,
                                                  int32_t limit);
};
