/*
 * Tests how on-screen buttons react to mouse events and how the trap buttons turn points into
 * traps. Most tests give a cell, which the fixture turns into a pixel mouse event and broadcasts
 * to the world; a button whose box holds that place runs its onClick. A trap button then either
 * spends its cost and leaves a grabbed Trap in the world, or logs why it refused. Results are read
 * from the shared score, the points display, the log and the world's list of objects. Clicking and
 * moving the pointer are separate steps here, which matters wherever a held trap's position is
 * checked.
 */
#include "Button.hpp"
#include "AwkwardFloats.hpp"
#include "GameFixture.hpp"
#include "ScoreManager.hpp"
#include "Trap.hpp"
#include <quillmote/InputManager.hpp>
#include <quillmote/Sprite.hpp>
#include <quillmote/ViewObject.hpp>

#include <gtest/gtest.h>

namespace {

using qm::Vec2;

class ButtonTest : public GameFixture {
protected:
    // The members below are initialised before this body runs, so the display already exists. Each
    // test starts with 100 points, exactly the price of the dearest trap.
    ButtonTest() {
        pointsDisplay->setCaption("Points");
        score.setPoints(100);
    }

    // The caller must not delete the button, as the world owns it. Kind must be a concrete button
    // type, because the pointer comes back as that type.
    template <typename Kind> Kind* buttonAt(Vec2 at, const char* sprite) {
        auto* button = new Kind;
        button->assignSprite(sprite);
        button->setPosition(at);
        button->setSolidity(qm::Solidity::Intangible);
        return button;
    }

    void clickAtCell(Vec2 cell, qm::MouseButton button = qm::MouseButton::Left) {
        pointerEventAtCell(qm::MouseAction::Clicked, cell, button);
    }
    // Through the input manager, so that it also takes the pointer, whose cell a bought trap starts at.
    void moveToCell(Vec2 cell) {
        qm::InputManager::instance().handleInput({qm::InputEvent::Kind::PointerMoved,
                                                  qm::KeyCode::Undefined,
                                                  qm::MouseButton::Undefined,
                                                  {cell.x * 12.8f, cell.y * 32.0f}});
    }
    // The event carries pixels, at 12.8 by 32 a cell: cell (10, 20) becomes (128, 640). It goes
    // straight to the world, so the input manager's pointer stays where it was.
    void pointerEventAtCell(qm::MouseAction action, Vec2 cell, qm::MouseButton button) {
        qm::EventMouse event = mouseEvent(action, {cell.x * 12.8f, cell.y * 32.0f}, button);
        world.broadcastEvent(event);
    }

    qm::ScoreManager& score = qm::ScoreManager::instance();
    qm::ViewObject* pointsDisplay = new qm::ViewObject;
};

// A button that counts its clicks.
class CountingButton : public Button {
public:
    void onClick() override { ++clicks; }
    int clicks = 0;
};

TEST_F(ButtonTest, AClickHitsTheBoxIncludingItsEdges) {
    auto* button = new CountingButton;
    button->setBox({{-2.0f, -1.0f}, 4.0f, 2.0f}); // cells 8..12 across, 19..21 down around (10, 20)
    button->setPosition({10.0f, 20.0f});
    // The misses lie just past an edge: 7.99 is a hundredth of a cell left of 8, and 21.02 is two
    // hundredths below 21. The corners (8, 19) and (12, 21) themselves must hit.
    const struct {
        Vec2 cell;
        bool hits;
    } cases[] = {
        {{10.0f, 20.0f}, true},   {{8.0f, 19.0f}, true},    {{12.0f, 21.0f}, true},   {{7.99f, 20.0f}, false},
        {{12.01f, 20.0f}, false}, {{10.0f, 18.98f}, false}, {{10.0f, 21.02f}, false},
    };
    for (const auto& entry : cases) {
        // Clicks add up over the loop, so each case is judged by the difference it makes.
        const int before = button->clicks;
        clickAtCell(entry.cell);
        EXPECT_EQ(button->clicks - before, entry.hits ? 1 : 0) << entry.cell.x << "," << entry.cell.y;
    }
    const int before = button->clicks;
    // Each value is tried on one axis while the other stays at the button's centre, so a miss can
    // only come from that value.
    for (const float value : awkward::Floats) {
        clickAtCell({value, 20.0f});
        clickAtCell({10.0f, value});
    }
    EXPECT_EQ(button->clicks, before) << "a click at no place on the grid hits nothing";
}

TEST_F(ButtonTest, AnyButtonPressCountsButAMoveNever) {
    auto* button = new CountingButton;
    button->setBox({{-2.0f, -1.0f}, 4.0f, 2.0f});
    button->setPosition({10.0f, 20.0f});
    // Pixel (128, 640) is cell (10, 20), the middle of the box. The return value says the event
    // was a mouse event, not that it clicked: a move gives 1 without counting, and a step event
    // gives 0.
    EXPECT_EQ(button->handleEvent(mouseEvent(qm::MouseAction::Moved, {128.0f, 640.0f})), 1);
    EXPECT_EQ(button->clicks, 0);
    for (auto pressed : {qm::MouseButton::Right, qm::MouseButton::Middle, qm::MouseButton::Undefined}) {
        EXPECT_EQ(button->handleEvent(mouseEvent(qm::MouseAction::Clicked, {128.0f, 640.0f}, pressed)), 1);
    }
    EXPECT_EQ(button->clicks, 3);
    EXPECT_EQ(button->handleEvent(qm::EventStep()), 0);
}

TEST_F(ButtonTest, EachTrapButtonSellsItsTrapAtItsCost) {
    // The three buttons are in the world together, far enough apart that a click on one leaves the
    // others alone; the count of 1 for each message depends on that.
    const struct {
        TrapButton* button;
        const char* message;
        const char* sprite;
        int cost;
        int cooldown;
        int duration;
    } cases[] = {
        {buttonAt<MouseTrapButton>({10.0f, 20.0f}, "mouse-trap-button"), "Mouse Trap Button was clicked", "mouse-trap",
         100, 100, 10},
        {buttonAt<GlueTrapButton>({28.0f, 20.0f}, "glue-trap-button"), "Glue Trap Button was clicked", "glue-trap", 20,
         200, 1},
        {buttonAt<MouseRepellentButton>({47.0f, 20.0f}, "mouse-repellent-button"), "Mouse Repellent Button was clicked",
         "mouse-repellent", 50, 200, 1},
    };
    for (const auto& entry : cases) {
        score.setPoints(entry.cost); // exactly enough
        clickAtCell(entry.button->getPosition());
        EXPECT_EQ(score.getPoints(), 0);
        EXPECT_EQ(pointsDisplay->getValue(), 0);
        EXPECT_EQ(countLog(entry.message), 1);
        std::vector<Trap*> traps = objectsOf<Trap>();
        // Must stop the test on a mismatch, since front() on an empty vector is undefined.
        ASSERT_EQ(traps.size(), 1u);
        Trap* trap = traps.front();
        EXPECT_EQ(trap->getType(), "Trap");
        EXPECT_EQ(trap->animationState().sprite->getLabel(), entry.sprite);
        EXPECT_TRUE(trap->isGrabbed());
        EXPECT_EQ(trap->getCooldownLength(), entry.cooldown);
        // A new trap starts with its whole cooldown still to run.
        EXPECT_EQ(trap->getCooldownSteps(), entry.cooldown);
        EXPECT_EQ(trap->getRadius(), 100);
        EXPECT_EQ(trap->getEffectDuration(), entry.duration);
        EXPECT_EQ(trap->getSolidity(), qm::Solidity::Blocking);
        // Removed before the next purchase, so that the next round again finds exactly one trap.
        delete trap;
    }
    EXPECT_EQ(countLog("Subtracted points"), 3);
    // All three kinds of trap log this same text, so one purchase of each gives 3.
    EXPECT_EQ(countLog("Created mouse trap."), 3);
}

TEST_F(ButtonTest, TooFewPointsOnlyLogs) {
    auto* glue = buttonAt<GlueTrapButton>({28.0f, 20.0f}, "glue-trap-button");
    // One point short of the glue trap's cost of 20.
    score.setPoints(19);
    // Created after the points are set, so it records only what the click brings about.
    auto* listener = new ProbeObject;
    clickAtCell(glue->getPosition());
    EXPECT_EQ(score.getPoints(), 19);
    EXPECT_TRUE(objectsOf<Trap>().empty());
    EXPECT_EQ(listener->received, std::vector<std::string>{"qm::mouse"}); // no view event
    const std::vector<std::string> messages = logMessages();
    // The sizes are unsigned: with fewer than two messages, size() - 2 would wrap round to a huge
    // index.
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2], "Glue Trap Button was clicked");
    EXPECT_EQ(messages.back(), "not enough points");
}

// A trap made in a full world would never enter it: the purchase is refused, saying why, and the points are kept.
TEST_F(ButtonTest, AFullWorldRefusesTheTrapAndKeepsThePoints) {
    const struct {
        TrapButton* button;
        const char* message;
    } cases[] = {
        {buttonAt<MouseTrapButton>({10.0f, 20.0f}, "mouse-trap-button"), "Mouse Trap Button was clicked"},
        {buttonAt<GlueTrapButton>({28.0f, 20.0f}, "glue-trap-button"), "Glue Trap Button was clicked"},
        {buttonAt<MouseRepellentButton>({47.0f, 20.0f}, "mouse-repellent-button"),
         "Mouse Repellent Button was clicked"},
    };
    // The buttons had to be made before this, while there was still room. The 100 points cover
    // each of the three costs, so a refusal can only come from the full world.
    while (world.listObjects().size() < qm::ObjectGroup::Capacity) {
        new qm::Object;
    }
    const std::int32_t shownPoints = pointsDisplay->getValue();
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.message);
        // Marks where the log stood, so that only the messages of this click are compared, in
        // order.
        const std::size_t logged = logMessages().size();
        clickAtCell(entry.button->getPosition());
        world.update();
        EXPECT_EQ(score.getPoints(), 100);
        EXPECT_EQ(pointsDisplay->getValue(), shownPoints);
        const std::vector<std::string> messages = logMessages();
        EXPECT_EQ(std::vector<std::string>(messages.begin() + static_cast<std::ptrdiff_t>(logged), messages.end()),
                  (std::vector<std::string>{entry.message, "No room for a new trap"}));
        EXPECT_TRUE(objectsOf<Trap>().empty());
    }
}

TEST_F(ButtonTest, TheBuyingClickDoesNotPlaceTheTrapButTheNextFreeClickDoes) {
    auto* mouseTrapButton = buttonAt<MouseTrapButton>({10.0f, 20.0f}, "mouse-trap-button");
    clickAtCell(mouseTrapButton->getPosition());
    Trap* trap = objectsOf<Trap>().front();
    EXPECT_TRUE(trap->isGrabbed());
    EXPECT_EQ(trap->getPosition(), (Vec2{0.0f, 0.0f})); // under the last pointer movement
    // The trap is moved by hand because clickAtCell does not move the pointer; the next click then
    // lands on the trap's own cell, away from the button.
    trap->setPosition({40.0f, 10.0f});
    clickAtCell({40.0f, 10.0f});
    EXPECT_FALSE(trap->isGrabbed());
}

TEST_F(ButtonTest, QuickPurchasesEachSpendWhatIsLeftAndHoldTrapsTogether) {
    auto* glue = buttonAt<GlueTrapButton>({28.0f, 20.0f}, "glue-trap-button");
    score.setPoints(50);
    moveToCell(glue->getPosition()); // a click comes where the pointer is, and held traps go with the pointer
    // At 20 points each, 50 goes to 30 and then to 10; the third click is refused, leaving two
    // traps and 10 points.
    for (int i = 0; i < 3; ++i) {
        clickAtCell(glue->getPosition());
    }
    EXPECT_EQ(score.getPoints(), 10);
    EXPECT_EQ(objectsOf<Trap>().size(), 2u);
    EXPECT_EQ(countLog("not enough points"), 1);
    moveToCell({40.0f, 10.0f});
    clickAtCell({40.0f, 10.0f}); // both held on one cell: neither can be dropped
    for (Trap* trap : objectsOf<Trap>()) {
        EXPECT_TRUE(trap->isGrabbed());
    }
}

// The window reports pixels; the input manager gives the click its cell.
TEST_F(ButtonTest, AWindowClickOnThePixelUnderTheMouseTrapButtonClicksIt) {
    buttonAt<MouseTrapButton>({10.0f, 20.0f}, "mouse-trap-button");
    // The press enters as raw window input instead of a ready-made event: 128 / 12.8 and 640 / 32
    // give cell (10, 20), the button's position.
    qm::InputManager::instance().handleInput(
        {qm::InputEvent::Kind::ButtonPressed, qm::KeyCode::Undefined, qm::MouseButton::Left, {128.0f, 640.0f}});
    EXPECT_EQ(countLog("Mouse Trap Button was clicked"), 1);
    EXPECT_EQ(objectsOf<Trap>().size(), 1u);
}

} // namespace
