// Lines of text at a screen cell: aligned against it, framed on request, and drawn where the screen shows them.
#include "CanvasText.hpp"
#include "WorldFixture.hpp"
#include <quillmote/DisplayManager.hpp>
#include <quillmote/TextObject.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

using qm::Color;
using qm::TextAlign;
using qm::TextObject;
using qm::Vec2;

class TextObjectTest : public WorldFixture {
protected:
    TextObjectTest() { display.presentFrame(); }

    qm::DisplayManager& display = qm::DisplayManager::instance();
};

TEST_F(TextObjectTest, ANewOneIsAnIntangibleUnborderedWhiteLineStartingAtItsCell) {
    auto* text = new TextObject("Ready", {3.0f, 4.0f});
    EXPECT_EQ(text->getType(), "TextObject");
    EXPECT_EQ(text->getSolidity(), qm::Solidity::Intangible);
    EXPECT_EQ(text->getPosition(), (Vec2{3.0f, 4.0f}));
    EXPECT_EQ(text->getAlign(), TextAlign::Left);
    EXPECT_EQ(text->getColor(), Color::White);
    EXPECT_FALSE(text->isBordered());
    world.draw();
    EXPECT_EQ(drawnRow(4).substr(2, 7), ".Ready.");
    EXPECT_EQ(drawnCells(), 5);
    EXPECT_EQ(display.canvas().at(3, 4).color, Color::White);
}

// Centred as the display centres text and as view objects stand: an even line has one more cell left of its cell.
TEST_F(TextObjectTest, TheLineStartsCentresOrEndsAtItsCell) {
    const struct {
        TextAlign align;
        const char* text;
        int firstColumn;
    } cases[] = {
        {TextAlign::Left, "Wave 3", 40},  {TextAlign::Center, "Wave 3", 37}, {TextAlign::Right, "Wave 3", 35},
        {TextAlign::Center, "HP 90", 38}, {TextAlign::Right, "HP 90", 36},   {TextAlign::Right, "X", 40},
    };
    auto* text = new TextObject("", {40.0f, 12.0f});
    for (const auto& entry : cases) {
        text->setText(entry.text);
        text->setAlign(entry.align);
        world.draw();
        const std::string expected = "." + std::string(entry.text) + ".";
        EXPECT_EQ(drawnRow(12).substr(static_cast<std::size_t>(entry.firstColumn - 1), expected.size()), expected)
            << entry.text << " aligned " << static_cast<int>(entry.align);
        EXPECT_EQ(drawnCells(), static_cast<int>(expected.size()) - 2);
        display.presentFrame();
    }
}

TEST_F(TextObjectTest, ABorderFramesTheAlignedLineInItsColour) {
    auto* text = new TextObject("HP 90", {79.0f, 1.0f}, TextAlign::Right, Color::Red);
    text->setBordered(true);
    world.draw();
    EXPECT_EQ(drawnRow(0).substr(72, 8), ".-------");
    EXPECT_EQ(drawnRow(1).substr(72, 8), ".|HP 90|");
    EXPECT_EQ(drawnRow(2).substr(72, 8), ".-------");
    for (int row = 0; row < 3; ++row) {
        for (int column = 73; column < 80; ++column) {
            EXPECT_EQ(display.canvas().at(column, row).color, Color::Red) << column << "," << row;
        }
    }
}

// It belongs to the screen: wherever the viewport looks, the line stands at its screen cell and is drawn.
TEST_F(TextObjectTest, ItStandsAtItsScreenCellWhereverTheViewportIs) {
    new TextObject("Score 10", {1.0f, 0.0f});
    for (const Vec2 corner : {Vec2{0.0f, 0.0f}, Vec2{10.0f, 5.0f}, Vec2{-300.0f, 900.0f}}) {
        world.setViewport({corner, 80.0f, 24.0f});
        world.draw();
        EXPECT_EQ(drawnRow(0).substr(0, 10), ".Score 10.") << corner.x << "," << corner.y;
        display.presentFrame();
    }
}

} // namespace
