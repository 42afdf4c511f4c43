/*
 * Finds the ink of parts by comparing a frame that shows them all with frames drawn while some are
 * hidden. inkPixelsOf does the hiding, drawing and comparing, and both inksOf forms reduce its
 * result to boxes. Each hiding is followed by a call that shows the part again, so the parts end
 * up shown. The other functions size and join search areas, or write a frame out once a test has
 * new failures.
 */
#include "support/DrawnInks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace testsupport {

bool nearItsEdge(const DrawnRect& ink, const DrawnRect& area) {
    // Gaps are counted per side: with the area's left edge at 100, ink from 107 is near (7 < 8)
    // and ink from 108 is not.
    return ink.left - area.left < kInkEdgeGap || ink.top - area.top < kInkEdgeGap ||
           area.right - ink.right < kInkEdgeGap || area.bottom - ink.bottom < kInkEdgeGap;
}

std::vector<DifferingPixels> inkPixelsOf(const AreaRender& render, const Image& with,
                                         const std::vector<InkPart>& parts) {
    std::vector<DrawnRect> areas;
    for (const InkPart& part : parts)
        areas.push_back(part.searched);
    const DrawnRect whole{0, 0, with.width - 1, with.height - 1};
    std::vector<DifferingPixels> inks(parts.size());
    for (const std::vector<size_t>& group : groupsApart(areas)) {
        DrawnRect drawn;
        for (size_t i : group) {
            parts[i].show(false);
            drawn = unionOf(drawn, parts[i].searched);
        }
        const Image without = render(drawn);
        // The whole group shows again before any second reading, because that reading must differ
        // from `with` by one part alone.
        for (size_t i : group)
            parts[i].show(true);
        for (size_t i : group) {
            // The frame lacks the whole group, but areas within a group do not meet, so a
            // difference inside this area is put down to this part.
            inks[i] = differingPixels(with, without, parts[i].searched);
            if (!inks[i].box.empty() && nearItsEdge(inks[i].box, parts[i].searched)) {
                parts[i].show(false);
                inks[i] = differingPixels(with, render(whole), whole);
                parts[i].show(true);
            }
        }
    }
    return inks;
}

std::vector<DrawnRect> inksOf(const AreaRender& render, const Image& with, const std::vector<InkPart>& parts) {
    std::vector<DrawnRect> boxes;
    for (const DifferingPixels& ink : inkPixelsOf(render, with, parts))
        boxes.push_back(ink.box);
    return boxes;
}

std::vector<DrawnRect> inksOf(const std::function<Image()>& render, const Image& with,
                              const std::vector<InkPart>& parts) {
    return inksOf([&render](const DrawnRect&) { return render(); }, with, parts);
}

DrawnRect aroundOf(const DrawnRect& box, int least) {
    // A box from 100 to 109 is 10 wide; with `least` 24 it becomes 76 to 133.
    const int x = std::max(least, box.right - box.left + 1), y = std::max(least, box.bottom - box.top + 1);
    return {box.left - x, box.top - y, box.right + x, box.bottom + y};
}

DrawnRect unionOf(const DrawnRect& a, const DrawnRect& b) {
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

int failureCount() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test the count stays 0, so nothing is written.
    return test ? test->result()->total_part_count() : 0;
}

void writeOnNewFailures(int failuresBefore, const Image& frame, const std::string& tag, const std::string& what) {
    writeOnNewFailures(failuresBefore, [&frame] { return frame; }, tag, what);
}

void writeOnNewFailures(int failuresBefore, const std::function<Image()>& frame, const std::string& tag,
                        const std::string& what) {
    if (failureCount() <= failuresBefore)
        return;
    std::string name = currentTestName() + "." + tag + (tag.empty() ? "" : ".") + what;
    // The cast is needed because isalnum is undefined for negative char values.
    const auto unfit = [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '.'; };
    std::replace_if(name.begin(), name.end(), unfit, '_');
    writePng(frame(), name);
}

}  // namespace testsupport
