/*
 * Plays through the screens around the game by broadcasting key and pointer events to the world
 * and then looking at which objects it holds. Title, instructions and game-over picture react to
 * single keys by creating the next screen, removing themselves or ending the game. The play field
 * is checked twice: as a list of objects with their sprites, places and layers, and as characters
 * in the display's canvas. The game manager, resource manager, score and display are singletons
 * shared by the tests, so what a test draws or changes there has to be cleared again.
 */
#include "Screens.hpp"
#include "Button.hpp"
#include "GameFixture.hpp"
#include "GameOver.hpp"
#include "Mice.hpp"
#include "PlayField.hpp"
#include "PlayFieldScene.hpp"
#include "ScoreManager.hpp"
#include "Trap.hpp"
#include <quillmote/DisplayManager.hpp>
#include <quillmote/GameManager.hpp>
#include <quillmote/ResourceManager.hpp>
#include <quillmote/Sprite.hpp>
#include <quillmote/ViewObject.hpp>

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

using qm::Vec2;

class ScreensTest : public GameFixture {
protected:
    void press(qm::KeyCode key) {
        EventKeyboard event;
        event.key = key;
        world.broadcastEvent(event);
    }
    // The key presses of one frame, then the frame's update.
    void frame(std::initializer_list<qm::KeyCode> keys) {
        // All keys are broadcast before the update, so an object that the first key sends away
        // still receives the second one. A test that needs the world to settle between two keys
        // has to call this twice.
        for (qm::KeyCode key : keys) {
            press(key);
        }
        world.update();
    }
    std::vector<std::string> worldTypes() const {
        std::vector<std::string> types;
        // The list keeps the order in which the world holds its objects, so comparing the result
        // with a one-element vector also proves that nothing else is left.
        const qm::ObjectGroup all = world.listObjects();
        for (std::int32_t i = 0; i < all.size(); ++i) {
            types.push_back(all[i]->getType());
        }
        return types;
    }
};

std::string spriteOf(const qm::Object& object) {
    // Objects without a sprite give an empty string, which is how the tables below describe the
    // reticle and the heads-up views.
    const qm::Sprite* sprite = object.animationState().sprite;
    return sprite ? sprite->getLabel() : "";
}

TEST_F(ScreensTest, TheTitleShowsItsPictureInTheMiddle) {
    auto* title = new GameStart;
    EXPECT_EQ(title->getType(), "GameStart");
    EXPECT_EQ(spriteOf(*title), "game-name");
    EXPECT_EQ(title->getPosition(), (Vec2{40.0f, 12.0f}));
    // The return value tells whether the object used the event: 0 for a step, 1 for a keyboard
    // event, even one whose key was never set.
    EXPECT_EQ(title->handleEvent(qm::EventStep()), 0);
    EXPECT_EQ(title->handleEvent(EventKeyboard()), 1);
}

TEST_F(ScreensTest, IAndBSwitchBetweenTitleAndInstructions) {
    new GameStart;
    frame({qm::KeyCode::I});
    EXPECT_EQ(worldTypes(), std::vector<std::string>{"Instructions"});
    EXPECT_EQ(spriteOf(*objectsOf<Instructions>().front()), "instructions");
    frame({qm::KeyCode::P, qm::KeyCode::Q}); // not keys of the instructions
    EXPECT_EQ(worldTypes(), std::vector<std::string>{"Instructions"});
    EXPECT_FALSE(qm::GameManager::instance().isGameOver());
    frame({qm::KeyCode::B});
    EXPECT_EQ(worldTypes(), std::vector<std::string>{"GameStart"});
    // B belongs to the instructions and Space to neither screen, so the title must stay as it is.
    frame({qm::KeyCode::B, qm::KeyCode::Space});
    EXPECT_EQ(worldTypes(), std::vector<std::string>{"GameStart"});
    frame({qm::KeyCode::I});
    EXPECT_EQ(worldTypes(), std::vector<std::string>{"Instructions"});
}

TEST_F(ScreensTest, QQuitsWithoutBuildingAField) {
    new GameStart;
    frame({qm::KeyCode::Q});
    EXPECT_TRUE(qm::GameManager::instance().isGameOver());
    // Quitting only raises the game-over flag; the title stays in the world and no play field
    // appears.
    EXPECT_EQ(worldTypes(), std::vector<std::string>{"GameStart"});
}

TEST_F(ScreensTest, PBuildsThePlayFieldInOrderAndRemovesTheTitle) {
    new GameStart;
    frame({qm::KeyCode::P});
    const qm::ObjectGroup all = world.listObjects();
    // An assertion that stops the test, because the loop below uses one index for both the list
    // and the nine-row table. A title that was not removed would make it ten.
    ASSERT_EQ(all.size(), 9);
    // The heads-up columns are written as the float expressions 80 * 10 / 12 (about 66.67) and 80
    // * 2 / 12 (about 13.33) because positions are compared exactly. The reticle has the highest
    // layer, 4, and the path the lowest, 0.
    const struct {
        const std::type_info& kind;
        const char* sprite;
        Vec2 position;
        int layer;
    } expected[] = {
        {typeid(Reticle), "", {40.0f, 12.0f}, 4},
        {typeid(MouseTrapButton), "mouse-trap-button", {10.0f, 20.0f}, 3},
        {typeid(GlueTrapButton), "glue-trap-button", {28.0f, 20.0f}, 2},
        {typeid(MouseRepellentButton), "mouse-repellent-button", {47.0f, 20.0f}, 2},
        {typeid(SendWaveButton), "send-wave-button", {70.0f, 20.0f}, 3},
        {typeid(qm::ViewObject), "", {80.0f * 10.0f / 12.0f, 22.0f}, 2},
        {typeid(qm::ViewObject), "", {80.0f * 2.0f / 12.0f, 22.0f}, 2},
        {typeid(qm::ViewObject), "", {40.0f, 22.0f}, 2},
        {typeid(Path), "path", {40.0f, 9.0f}, 0},
    };
    for (std::int32_t i = 0; i < all.size(); ++i) {
        const qm::Object& object = *all[i];
        // Applied to a reference, typeid gives the class the object was created as, so a plain
        // base object in the right place would not pass.
        EXPECT_EQ(typeid(object), expected[i].kind) << i;
        EXPECT_EQ(spriteOf(object), expected[i].sprite) << i;
        EXPECT_EQ(object.getPosition(), expected[i].position) << i;
        EXPECT_EQ(object.getLayer(), expected[i].layer) << i;
        EXPECT_EQ(object.getSolidity(), qm::Solidity::Intangible) << i;
    }
    const struct {
        const char* caption;
        int value;
    } headsUp[] = {{"Points", 100}, {"Wave", 0}, {"HP", 100}};
    // The three views are entries 5 to 7 of the list, as the table above lays down; the casts
    // depend on that order.
    for (int i = 0; i < 3; ++i) {
        const auto& view = static_cast<const qm::ViewObject&>(*all[5 + i]);
        EXPECT_EQ(view.getCaption(), headsUp[i].caption);
        EXPECT_EQ(view.getValue(), headsUp[i].value);
        EXPECT_EQ(view.getColor(), qm::Color::Yellow);
        EXPECT_TRUE(view.isBordered());
    }
    EXPECT_EQ(all[0]->getType(), "Reticle");
    EXPECT_EQ(qm::ScoreManager::instance().getPoints(), 100);
}

TEST_F(ScreensTest, IThenPInOneFrameShowsBothAndRemovesTheTitleOnce) {
    new GameStart;
    frame({qm::KeyCode::I, qm::KeyCode::P});
    EXPECT_TRUE(objectsOf<GameStart>().empty());
    EXPECT_EQ(objectsOf<Instructions>().size(), 1u);
    EXPECT_EQ(objectsOf<Path>().size(), 1u);
}

TEST_F(ScreensTest, TheReticleFollowsPointerMovesButNotClicks) {
    auto* reticle = new Reticle;
    // Pointer events carry pixels and positions are cells of 12.8 by 32 pixels: 640 / 12.8 = 50
    // and 96 / 32 = 3.
    EXPECT_EQ(reticle->handleEvent(mouseEvent(qm::MouseAction::Moved, {640.0f, 96.0f})), 1);
    EXPECT_EQ(reticle->getPosition(), (Vec2{50.0f, 3.0f}));
    EXPECT_EQ(reticle->handleEvent(mouseEvent(qm::MouseAction::Clicked, {0.0f, 0.0f})), 0);
    EXPECT_EQ(reticle->getPosition(), (Vec2{50.0f, 3.0f}));
}

// The play field drawn into the frame, read back cell by cell.
class DrawnPlayFieldTest : public ScreensTest {
protected:
    DrawnPlayFieldTest() {
        // The display outlives each test, so glyphs recorded earlier are dropped before the field
        // is built. The member below is already bound when this body runs.
        display.presentFrame();
        buildPlayFieldScene();
    }
    void TearDown() override {
        display.presentFrame();
        ScreensTest::TearDown();
    }

    qm::DisplayManager& display = qm::DisplayManager::instance();
};

// With the system's pointer hidden, the red "+" is the only pointer the player has: it shows in its cell over
// everything that can be there.
TEST_F(DrawnPlayFieldTest, TheReticleIsDrawnOverEverythingOnTheField) {
    // The mouse, trap and picture are created after the field's reticle, so the reticle cannot owe
    // its place on top to being created last.
    auto* mouse = new Mice;
    mouse->setPosition({20.0f, 2.0f});
    auto* trap = new GlueTrap;
    trap->assignSprite("glue-trap");
    trap->setPosition({40.0f, 6.0f});
    new GameOver;
    const struct {
        const char* over;
        Vec2 cell;
    } cases[] = {
        {"the mouse-trap button", {10.0f, 20.0f}},
        {"the glue-trap button", {28.0f, 20.0f}},
        {"the send-wave button", {70.0f, 20.0f}},
        {"the points", {66.0f, 22.0f}},
        {"the hit points' border", {40.0f, 21.0f}},
        {"a mouse", {20.0f, 2.0f}},
        {"a trap", {40.0f, 6.0f}},
        {"the game-over picture", {40.0f, 12.0f}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.over);
        qm::EventMouse pointer = mouseEvent(qm::MouseAction::Moved, display.cellsToPixels(entry.cell));
        world.broadcastEvent(pointer);
        world.draw();
        // The cell must be read before the frame is presented, because presenting empties the
        // canvas for the next case.
        const qm::Canvas::Cell& cell =
            display.canvas().at(static_cast<int>(entry.cell.x), static_cast<int>(entry.cell.y));
        EXPECT_EQ(cell.character, '+');
        EXPECT_EQ(cell.color, qm::Color::Red);
        display.presentFrame();
    }
}

TEST_F(ScreensTest, GameOverSitsInTheMiddleAndOnlyCEndsTheGame) {
    auto* over = new GameOver;
    EXPECT_EQ(over->getType(), "GameOver");
    EXPECT_EQ(spriteOf(*over), "game-over");
    EXPECT_EQ(over->getPosition(), (Vec2{40.0f, 12.0f}));
    EXPECT_EQ(over->getAnchor(), qm::ScreenAnchor::Center);
    EXPECT_EQ(over->getSolidity(), qm::Solidity::Intangible);
    over->handleEvent(qm::EventView("", 5)); // heads-up updates never reach it
    EXPECT_EQ(over->getValue(), 0);

    // With two pictures in the world, one press of C reaches both: each is removed, and ending the
    // game a second time does no harm.
    new GameOver;
    frame({qm::KeyCode::Q, qm::KeyCode::P, qm::KeyCode::Escape});
    EXPECT_EQ(objectsOf<GameOver>().size(), 2u);
    EXPECT_FALSE(qm::GameManager::instance().isGameOver());
    frame({qm::KeyCode::C});
    EXPECT_TRUE(objectsOf<GameOver>().empty());
    EXPECT_TRUE(qm::GameManager::instance().isGameOver());
}

TEST_F(ScreensTest, GameOverWorksWithoutItsPicture) {
    // Restarting the resource manager drops the loaded sprites, so the new picture finds none and
    // must still answer to C.
    qm::ResourceManager::instance().shutdown();
    qm::ResourceManager::instance().start();
    auto* over = new GameOver;
    EXPECT_EQ(over->animationState().sprite, nullptr);
    frame({qm::KeyCode::C});
    EXPECT_TRUE(qm::GameManager::instance().isGameOver());
}

} // namespace
