// Which frame an animation shows draw after draw, where an object's frame lands on screen, and taking a sprite.
#include "AwkwardFloats.hpp"
#include "CanvasText.hpp"
#include "WorldFixture.hpp"
#include <quillmote/AnimationState.hpp>
#include <quillmote/DisplayManager.hpp>
#include <quillmote/ResourceManager.hpp>
#include <quillmote/Sprite.hpp>
#include <quillmote/Utf8.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qm::AnimationState;
using qm::Color;
using qm::Sprite;
using qm::Vec2;

// Each text holds one frame with its rows run together: "abcdefghi" at 3 by 3 is abc over def over
// ghi. The number of texts sets how many frames the sprite is created for, and the default
// slowdown of 1 changes the frame on every draw.
Sprite makeSprite(std::int32_t width, std::int32_t height, const std::vector<std::string>& texts,
                  std::int32_t slowdown = 1, Color color = Color::Green) {
    Sprite sprite(static_cast<std::int32_t>(texts.size()));
    sprite.setWidth(width);
    sprite.setHeight(height);
    sprite.setSlowdown(slowdown);
    sprite.setColor(color);
    for (const std::string& text : texts) {
        sprite.storeFrame({width, height, qm::decodeUtf8(text)});
    }
    return sprite;
}

// Starts each test on a cleared frame; presentFrame clears what the previous frame drew.
class DrawnAnimationTest : public ::testing::Test {
protected:
    void SetUp() override { display.presentFrame(); }

    qm::DisplayManager& display = qm::DisplayManager::instance();
};

TEST(AnimationStateTest, EachFrameIsShownForSlowdownDrawsInFileOrder) {
    // Nine draws of two frames at slowdown 4 show both in full and the return to frame 0.
    // Slowdowns of 0 and -5 must act like 1, and a sprite with one frame or none stays at index 0.
    const struct {
        std::int32_t frames;
        std::int32_t slowdown;
        std::vector<std::int32_t> shown; // the current frame at each draw
    } cases[] = {
        {2, 4, {0, 0, 0, 0, 1, 1, 1, 1, 0}},
        {3, 1, {0, 1, 2, 0, 1}},
        {3, 0, {0, 1, 2, 0}},
        {3, -5, {0, 1, 2, 0}},
        {1, 1, {0, 0, 0}},
        {1, 3, {0, 0, 0, 0}},
        {0, 2, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        Sprite sprite = makeSprite(1, 1, std::vector<std::string>(static_cast<std::size_t>(c.frames), "x"), c.slowdown);
        AnimationState animation;
        animation.sprite = &sprite;
        std::vector<std::int32_t> shown;
        for (std::size_t draw = 0; draw < c.shown.size(); ++draw) {
            // Read before the draw, because drawFrame shows the current frame and may then move on
            // to the next.
            shown.push_back(animation.frameIndex);
            EXPECT_EQ(animation.drawFrame({5.0f, 5.0f}), 0);
        }
        EXPECT_EQ(shown, c.shown) << c.frames << " frames, slowdown " << c.slowdown;
    }
}

TEST(AnimationStateTest, WithoutASpriteNothingAdvancesAndTheResultIsMinusOne) {
    AnimationState animation;
    // A count other than 0, so that a reset by drawFrame would be noticed.
    animation.slowdownCount = 3;
    EXPECT_EQ(animation.drawFrame({1.0f, 1.0f}), -1);
    EXPECT_EQ(animation.frameIndex, 0);
    EXPECT_EQ(animation.slowdownCount, 3);
}

TEST_F(DrawnAnimationTest, AFrozenAnimationDrawsTheSameFrameEveryTime) {
    Sprite sprite = makeSprite(1, 1, {"a", "b"});
    AnimationState animation;
    animation.sprite = &sprite;
    animation.frameIndex = 1;
    animation.slowdownCount = AnimationState::Frozen;
    for (int draw = 0; draw < 3; ++draw) {
        // A frozen animation still draws: its -1 is the same result as without a sprite, so -1
        // alone does not mean that nothing was drawn.
        EXPECT_EQ(animation.drawFrame({10.0f, 3.0f}), -1);
        EXPECT_EQ(display.canvas().at(10, 3).character, 'b') << "draw " << draw;
        display.presentFrame();
    }
    EXPECT_EQ(animation.frameIndex, 1);
    EXPECT_EQ(animation.slowdownCount, AnimationState::Frozen);
}

TEST_F(DrawnAnimationTest, TheDrawnPictureFollowsTheSlowdown) {
    Sprite sprite = makeSprite(1, 1, {"a", "b"}, 4);
    AnimationState animation;
    animation.sprite = &sprite;
    std::u32string drawn;
    for (int draw = 0; draw < 9; ++draw) {
        animation.drawFrame({7.0f, 7.0f});
        // The cell has to be read before presentFrame, which clears what was just drawn.
        drawn += display.canvas().at(7, 7).character;
        display.presentFrame();
    }
    EXPECT_EQ(drawn, U"aaaabbbba");
}

// Odd sides centre exactly; even sides put the extra column and row before the position.
TEST_F(DrawnAnimationTest, FramesAreCentredOnThePosition) {
    // Around column 10 and row 5, three by three covers columns 9 to 11 and rows 4 to 6. Four by
    // two around column 30 covers columns 28 to 31 and rows 4 and 5, so row 6 is empty there.
    Sprite odd = makeSprite(3, 3, {"abcdefghi"});
    Sprite even = makeSprite(4, 2, {"ABCDEFGH"});
    AnimationState first;
    first.sprite = &odd;
    AnimationState second;
    second.sprite = &even;
    first.drawFrame({10.0f, 5.0f});
    second.drawFrame({30.0f, 5.0f});
    EXPECT_EQ(drawnRow(3), std::string(qm::Canvas::Columns, '.'));
    EXPECT_EQ(drawnRow(4).substr(8, 5) + drawnRow(4).substr(27, 6), ".abc."
                                                                    ".ABCD.");
    EXPECT_EQ(drawnRow(5).substr(8, 5) + drawnRow(5).substr(27, 6), ".def."
                                                                    ".EFGH.");
    EXPECT_EQ(drawnRow(6).substr(8, 5) + drawnRow(6).substr(27, 6), ".ghi."
                                                                    "......");
    // 9 cells of the first sprite and 8 of the second, so nothing was drawn outside the parts
    // compared above.
    EXPECT_EQ(drawnCells(), 17);
    EXPECT_EQ(display.canvas().at(11, 5).color, Color::Green);
}

// Far out or at no finite place, none of the frame's cells is on the screen; the animation goes on all the same.
TEST_F(DrawnAnimationTest, AFrameAtAPositionWithoutACellDrawsNothing) {
    // Two frames at slowdown 1 change on every draw, which the comparison with frameBefore relies
    // on.
    Sprite sprite = makeSprite(3, 2, {"abcdef", "ghijkl"});
    AnimationState animation;
    animation.sprite = &sprite;
    for (const float value : awkward::Floats) {
        for (const Vec2 position : {Vec2{value, 5.0f}, Vec2{10.0f, value}}) {
            SCOPED_TRACE(std::to_string(position.x) + ", " + std::to_string(position.y));
            const std::int32_t frameBefore = animation.frameIndex;
            EXPECT_EQ(animation.drawFrame(position), 0);
            EXPECT_EQ(drawnCells(), 0);
            EXPECT_NE(animation.frameIndex, frameBefore);
        }
    }
}

TEST_F(DrawnAnimationTest, SpacesInAFrameCoverWhatWasDrawnBefore) {
    display.drawText({10.0f, 5.0f}, "#####", Color::Red);
    Sprite sprite = makeSprite(5, 1, {"A   E"});
    AnimationState animation;
    animation.sprite = &sprite;
    animation.drawFrame({10.0f, 5.0f});
    EXPECT_EQ(drawnRow(5).substr(7, 7), ".A   E.");
    // Column 9 holds one of the frame's spaces; green where the text was red shows that the space
    // was really written.
    EXPECT_EQ(display.canvas().at(9, 5).color, Color::Green);
}

TEST_F(DrawnAnimationTest, AShortFrameTextLeavesItsMissingCellsUndrawn) {
    // Four characters for six cells: the second row gets only d. The two cells without a character
    // stay untouched, unlike spaces, which are drawn.
    Sprite shortText = makeSprite(3, 2, {"abcd"});
    AnimationState animation;
    animation.sprite = &shortText;
    EXPECT_EQ(animation.drawFrame({10.0f, 5.0f}), 0);
    EXPECT_EQ(drawnRow(4).substr(8, 5), ".abc.");
    EXPECT_EQ(drawnRow(5).substr(8, 5), ".d...");
    EXPECT_EQ(drawnCells(), 4);
}

TEST_F(DrawnAnimationTest, ASpriteWithoutFramesDrawsNothing) {
    Sprite frameless = makeSprite(3, 2, {});
    AnimationState animation;
    animation.sprite = &frameless;
    // A sprite without frames gives 0, where no sprite at all gives -1.
    EXPECT_EQ(animation.drawFrame({10.0f, 5.0f}), 0);
    EXPECT_EQ(drawnCells(), 0);
}

class AssignSpriteTest : public WorldFixture {
protected:
    // GoogleTest's ASSERT macros cannot be used in a constructor, so a failed load is reported
    // here and does not end the test by itself.
    AssignSpriteTest() {
        resources.start();
        EXPECT_EQ(resources.loadSpriteFile(std::string(QM_FIXTURES_DIR) + "/five-by-three.txt", "five"), 0);
        EXPECT_EQ(resources.loadSpriteFile(std::string(QM_FIXTURES_DIR) + "/two-frames-red.txt", "two"), 0);
    }
    void TearDown() override {
        // Objects point at the resource manager's sprites instead of holding copies, so the world
        // side is taken down first.
        WorldFixture::TearDown();
        resources.shutdown();
    }

    qm::ResourceManager& resources = qm::ResourceManager::instance();
};

TEST_F(AssignSpriteTest, TheBoxTakesTheSpriteSizeCentredOnThePosition) {
    auto* object = new qm::Object;
    ASSERT_EQ(object->assignSprite("five"), 0);
    EXPECT_EQ(object->animationState().sprite, resources.findSprite("five"));
    const qm::BoundingBox box = object->getBox();
    // Half of the 5 by 3 size lies before the position, here the origin: -5 / 2 and -3 / 2.
    EXPECT_EQ(box.corner, (Vec2{-2.5f, -1.5f}));
    EXPECT_EQ(box.width, 5.0f);
    EXPECT_EQ(box.height, 3.0f);
}

TEST_F(AssignSpriteTest, AnUnknownLabelLeavesSpriteFrameAndBoxAsTheyWere) {
    auto* object = new qm::Object;
    EXPECT_EQ(object->assignSprite("nothing"), -1);
    EXPECT_EQ(object->animationState().sprite, nullptr);

    ASSERT_EQ(object->assignSprite("two"), 0);
    // Four draws use up frame 0 and the fifth counts one on frame 1. The refused label, which
    // differs from a loaded one only in its capital letter, must leave exactly that.
    for (int draw = 0; draw < 5; ++draw) {
        object->draw();
    }
    EXPECT_EQ(object->assignSprite("Five"), -1);
    const AnimationState state = object->animationState();
    EXPECT_EQ(state.sprite, resources.findSprite("two"));
    EXPECT_EQ(state.frameIndex, 1);
    EXPECT_EQ(state.slowdownCount, 1);
    EXPECT_EQ(object->getBox().width, 3.0f);
}

TEST_F(AssignSpriteTest, ANewSpriteRestartsAtFrameZeroButKeepsTheCount) {
    auto* object = new qm::Object;
    ASSERT_EQ(object->assignSprite("two"), 0);
    // Four draws on frame 0 and two on frame 1 leave the count at 2. As the assignment keeps that
    // count, the new frame 0 has only two draws left instead of four.
    for (int draw = 0; draw < 6; ++draw) {
        object->draw();
    }
    ASSERT_EQ(object->animationState().frameIndex, 1);
    ASSERT_EQ(object->assignSprite("two"), 0);
    const AnimationState state = object->animationState();
    EXPECT_EQ(state.frameIndex, 0);
    EXPECT_EQ(state.slowdownCount, 2);
}

TEST_F(AssignSpriteTest, AnObjectDrawsItsFrameWithTheTopLeftAtItsCornerCell) {
    qm::DisplayManager::instance().presentFrame();
    auto* object = new qm::Object;
    ASSERT_EQ(object->assignSprite("five"), 0);
    object->setPosition({20.0f, 10.0f});
    EXPECT_EQ(object->draw(), 0);
    EXPECT_EQ(drawnRow(9).substr(17, 7), ".ABCDE.");
    EXPECT_EQ(drawnRow(10).substr(17, 7), ".F   J.");
    EXPECT_EQ(drawnRow(11).substr(17, 7), ".KLMNO.");
    const qm::Canvas::Cell& topLeft = qm::DisplayManager::instance().canvas().at(18, 9);
    EXPECT_EQ(topLeft.character, 'A');
    EXPECT_EQ(topLeft.color, Color::Green);
    // 5 by 3 cells: the three spaces in the middle row count as drawn too.
    EXPECT_EQ(drawnCells(), 15);
}

// An object told which frame to show, and held on it. The sprite "two" shows its two frames for 4 draws each.
TEST_F(AssignSpriteTest, AnObjectSetsAndHoldsItsFrame) {
    auto* object = new qm::Object;
    EXPECT_EQ(object->setAnimationFrame(0), -1); // no sprite yet
    ASSERT_EQ(object->assignSprite("two"), 0);
    const auto drawnFrames = [object](int draws) {
        std::string frames;
        for (int draw = 0; draw < draws; ++draw) {
            frames += std::to_string(object->animationState().frameIndex);
            object->draw();
        }
        return frames;
    };
    object->draw();
    object->draw();
    // Two draws have already been counted on frame 0. Setting a frame starts the count again, so
    // frame 1 gets its full four draws rather than two.
    EXPECT_EQ(object->setAnimationFrame(1), 0);
    EXPECT_EQ(drawnFrames(6), "111100") << "a set frame is shown for the whole slowdown";

    // The sprite has frames 0 and 1, so these are the nearest indices outside; a refusal must
    // leave frame 0 on show.
    for (const std::int32_t outside : {-1, 2}) {
        EXPECT_EQ(object->setAnimationFrame(outside), -1) << outside;
    }
    EXPECT_EQ(drawnFrames(2), "00");

    object->holdAnimation(true);
    EXPECT_TRUE(object->isAnimationHeld());
    EXPECT_EQ(object->setAnimationFrame(1), 0);
    // Without the hold, nine draws would be enough to leave frame 1, go through frame 0 and come
    // back.
    EXPECT_EQ(drawnFrames(9), "111111111");
    ASSERT_EQ(object->assignSprite("five"), 0);
    EXPECT_TRUE(object->isAnimationHeld()) << "a new sprite keeps the hold";
    ASSERT_EQ(object->assignSprite("two"), 0);
    // Assigning a sprite goes back to frame 0 even while held, and the hold then keeps it there.
    EXPECT_EQ(drawnFrames(2), "00");

    object->holdAnimation(false);
    EXPECT_FALSE(object->isAnimationHeld());
    // Releasing the hold starts a fresh count: frame 0 gets four whole draws before frame 1
    // appears.
    EXPECT_EQ(drawnFrames(5), "00001");
}

} // namespace
