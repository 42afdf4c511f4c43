#pragma once
// Rows of a table test that each run a real program run side by side, a few at a time: each row
// spends most of its time waiting on its program, and the rows that stand in line would only slow
// the others' starts.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

// row(0) ... row(count - 1), at most `width` at once. A row that throws fails the test; the
// others still run.
inline void sideBySide(size_t count, const std::function<void(size_t)>& row, size_t width = 4) {
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (size_t worker = 0; worker < std::min(count, width); ++worker)
        workers.emplace_back([&] {
            for (size_t index = next++; index < count; index = next++) {
                try {
                    row(index);
                } catch (const std::exception& error) {
                    ADD_FAILURE() << "row " << index << " threw: " << error.what();
                }
            }
        });
    for (std::thread& worker : workers)
        worker.join();
}

// What work(0) ... work(count - 1) gave, in their order, computed as sideBySide runs its rows.
template <class Work>
auto resultsSideBySide(size_t count, Work&& work, size_t width = 4) {
    using Result = decltype(work(size_t(0)));
    // One object a row: std::vector<bool> would pack its rows' results into shared words.
    struct Slot {
        Result result{};
    };
    std::vector<Slot> slots(count);
    sideBySide(count, [&](size_t index) { slots[index].result = work(index); }, width);
    std::vector<Result> results;
    results.reserve(count);
    for (Slot& slot : slots)
        results.push_back(std::move(slot.result));
    return results;
}

}  // namespace testsupport
