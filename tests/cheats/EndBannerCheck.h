#pragma once
// The end effect the level shows, as the player reads it off the frame: its words are the pixels
// where the frame drawn with the effect's text nodes differs from the same frame drawn without
// them. They must say something (a translated text), lie inside the board as it is drawn for the
// level (the tiles of its cells) and be centred on it, and stand tall enough on the window to read.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "ConfigManager.h"
#include "GameField.h"
#include "GameFieldRenderer.h"
#include "RenderSystem.h"
#include "StringUtils.h"
#include "animationeditor/SceneNode.h"
#include "animationeditor/TextSceneNode.h"
#include "game_level/GameLevel.h"
#include "support/FramePixels.h"

namespace endbanner {

// Pixels of height the words need on the window to be read.
constexpr int kReadableHeight = 14;

// What the frame shows of the banner, in frame pixels, and on the window.
struct Reading {
    testsupport::DrawnRect words;
    testsupport::DrawnRect board;
    std::vector<std::string> texts;  // what the text nodes drew (UTF-8)
    float windowScale = 1.0f;        // window pixels per frame pixel
    int windowHeight() const { return int(std::lround(float(words.bottom - words.top + 1) * windowScale)); }
};

inline void textNodesOf(AE::ISceneNode* node, std::vector<AE::TextSceneNode*>& found) {
    if (!node)
        return;
    if (node->getType() == AE::SCENE_NODE_TEXT)
        found.push_back(static_cast<AE::TextSceneNode*>(node));
    for (AE::ISceneNode* child : node->getChildren())
        textNodesOf(child, found);
}

// The board's tiles (cells of the played rows that are not holes) where the renderer draws them,
// in frame pixels: the frame is the design size scaled to the frame target.
inline testsupport::DrawnRect boardOnFrame(GameLevel* level) {
    GameField* field = level->getField();
    const TK::Vector2<float> origin = level->getRenderer()->getOrigin();
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = 1; y <= field->getGridHeight(); ++y)
        for (int x = 0; x < field->getGridWidth(); ++x)
            if (field->getSolidity(x, y) >= 1) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x + 1);
                bottom = std::max(bottom, y + 1);
            }
    if (right < 0)
        return {};
    const TK::Point design = TK::ConfigManager::getInstance()->getCurrentPlatform().resolution;
    const TK::GL::Framebuffer& target = TK::RenderSystem::getInstance()->getFrameTarget();
    const float sx = float(target.getWidth()) / float(design.x), sy = float(target.getHeight()) / float(design.y);
    const float cell = float(field->getCellSize());
    return {int(std::floor((origin.x + float(left) * cell) * sx)), int(std::floor((origin.y + float(top) * cell) * sy)),
            int(std::ceil((origin.x + float(right) * cell) * sx)) - 1,
            int(std::ceil((origin.y + float(bottom) * cell) * sy)) - 1};
}

// The banner of the level's current effect read off the frame that the fixture draws again
// (`drawnRectWithout` of the game application fixture), and the frame's width on the window.
template <class Fixture>
Reading read(Fixture& fixture, GameLevel* level, int windowWidth) {
    Reading reading;
    std::vector<AE::TextSceneNode*> texts;
    textNodesOf(level->getCurrentEffectScene(), texts);
    std::vector<bool> enabled;
    for (AE::TextSceneNode* text : texts)
        enabled.push_back(text->isEnabled());
    reading.words = fixture.drawnRectWithout(
        [&] {
            for (AE::TextSceneNode* text : texts)
                text->setEnabled(false);
        },
        [&] {
            for (size_t i = 0; i < texts.size(); ++i)
                texts[i]->setEnabled(enabled[i]);
        });
    for (AE::TextSceneNode* text : texts)
        reading.texts.push_back(TK::wideToUtf8(text->isLocalized() ? text->getShownText() : text->getText()));
    reading.board = boardOnFrame(level);
    reading.windowScale = float(windowWidth) / float(TK::RenderSystem::getInstance()->getFrameTarget().getWidth());
    return reading;
}

// The words are drawn, translated, inside the board and centred on it (within a twentieth of the
// board's size), and tall enough on the window.
inline ::testing::AssertionResult readsOnTheBoard(const Reading& r) {
    if (r.texts.empty())
        return ::testing::AssertionFailure() << "the banner has no words";
    for (const std::string& text : r.texts)
        if (text.empty() || text.find('_') != std::string::npos)
            return ::testing::AssertionFailure() << "the banner says \"" << text << "\"";
    if (r.words.empty())
        return ::testing::AssertionFailure() << "the banner's words are not drawn";
    if (!r.board.holds(r.words))
        return ::testing::AssertionFailure() << "the words " << r.words.text() << " leave the board " << r.board.text();
    const float dx = float(r.words.left + r.words.right - r.board.left - r.board.right) / 2.0f;
    const float dy = float(r.words.top + r.words.bottom - r.board.top - r.board.bottom) / 2.0f;
    if (std::abs(dx) > float(r.board.right - r.board.left) / 20.0f ||
        std::abs(dy) > float(r.board.bottom - r.board.top) / 20.0f)
        return ::testing::AssertionFailure() << "the words " << r.words.text() << " stand off the board's middle "
                                             << r.board.text() << " by (" << dx << ", " << dy << ")";
    if (r.windowHeight() < kReadableHeight)
        return ::testing::AssertionFailure() << "the words are " << r.windowHeight() << " pixels tall on the window";
    return ::testing::AssertionSuccess();
}

// A display the game fills and the level it shows there; the test instance's name.
struct Display {
    int width, height;
    const char* level;
};

inline void PrintTo(const Display& d, std::ostream* out) { *out << d.width << "x" << d.height << " " << d.level; }

inline std::string displayName(const ::testing::TestParamInfo<Display>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" + info.param.level;
}

}  // namespace endbanner
