// Heads-up values: where the nine anchors put them, how view events change them and what they draw.
#include "AwkwardFloats.hpp"
#include "CanvasText.hpp"
#include "WorldFixture.hpp"
#include <quillmote/DisplayManager.hpp>
#include <quillmote/ViewObject.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using qm::Color;
using qm::EventView;
using qm::ScreenAnchor;
using qm::Vec2;
using qm::ViewObject;

// The flag decides what the value means: added to the present one when relative, put in its place
// when not.
EventView viewEvent(const std::string& caption, std::int32_t value, bool relative) {
    EventView event(caption, value);
    event.relative = relative;
    return event;
}

// drawnRow shows an empty cell as a dot, so a row with nothing on it is all dots.
std::string blankRow() {
    return std::string(qm::Canvas::Columns, '.');
}

// Counts its draws, so a test can see whether the world drew it.
template <typename Base> class Counted : public Base {
public:
    // Passes the call on to the base, so counting changes neither what is drawn nor the result.
    int draw() override {
        ++draws;
        return Base::draw();
    }
    int draws = 0;
};

using ViewObjectTest = WorldFixture;

class DrawnViewObjectTest : public WorldFixture {
protected:
    // Presenting starts a blank canvas. The display is shared by the whole program, and what an
    // earlier test drew would otherwise show up in this one's rows.
    DrawnViewObjectTest() { display.presentFrame(); }

    qm::DisplayManager& display = qm::DisplayManager::instance();
};

TEST_F(ViewObjectTest, ANewOneIsAnIntangibleBorderedZeroAtTheTopCentre) {
    auto* view = new ViewObject;
    EXPECT_EQ(view->getType(), "ViewObject");
    EXPECT_EQ(view->getSolidity(), qm::Solidity::Intangible);
    EXPECT_EQ(view->getLayer(), 2);
    // Column 40 is the middle of the 80 columns. Row 1 leaves row 0 free for the upper border.
    EXPECT_EQ(view->getPosition(), (Vec2{40.0f, 1.0f}));
    EXPECT_EQ(view->getAnchor(), ScreenAnchor::TopCenter);
    EXPECT_TRUE(view->isBordered());
    EXPECT_EQ(view->getCaption(), "");
    EXPECT_EQ(view->getValue(), 0);
    EXPECT_EQ(view->getColor(), Color::White);
}

TEST_F(ViewObjectTest, AnEventOfTheSameCaptionAddsOrReplacesTheValue) {
    auto* points = new ViewObject;
    points->setCaption("Points");
    points->setValue(100);
    // Relative, so 100 + -20 gives 80. The result 0 says that the event was used.
    EXPECT_EQ(points->handleEvent(viewEvent("Points", -20, true)), 0);
    EXPECT_EQ(points->getValue(), 80);
    // The same number without the flag replaces the 80 and leaves -20.
    EXPECT_EQ(points->handleEvent(viewEvent("Points", -20, false)), 0);
    EXPECT_EQ(points->getValue(), -20);
}

// Captions must match exactly: a different case or a trailing blank is another caption. The result
// -1 says that the event was not used.
TEST_F(ViewObjectTest, OtherCaptionsAndOtherEventsLeaveTheValueAlone) {
    auto* points = new ViewObject;
    points->setCaption("Points");
    points->setValue(100);
    EXPECT_EQ(points->handleEvent(viewEvent("HP", 5, true)), -1);
    EXPECT_EQ(points->handleEvent(viewEvent("points", 5, true)), -1);
    EXPECT_EQ(points->handleEvent(viewEvent("Points ", 5, false)), -1);
    EXPECT_EQ(points->handleEvent(qm::EventStep()), -1);
    EXPECT_EQ(points->getValue(), 100);
}

// A heads-up value of a game's own, which also counts the events it hears through the kind-wise handlers.
class ListeningView : public ViewObject {
public:
    // The handlers below add to this in the order they are called, so one comparison checks both
    // which ran and when.
    std::string heard;

protected:
    void onStep() override { heard += "step "; }
    void onKey(const EventKeyboard&) override { heard += "key "; }
    void onMouse(const qm::EventMouse&) override { heard += "mouse "; }
    void onView(const EventView& view) override { heard += "view " + view.caption + " "; }
};

// An unused event reaches its handler and still gives -1. The last one, with the view's own
// caption, is used up by the value and reaches no handler, so "view Points" is missing from what
// was heard.
TEST_F(ViewObjectTest, EventsItDoesNotUseGoOnToTheKindWiseHandlers) {
    auto* view = new ListeningView;
    view->setCaption("Points");
    EXPECT_EQ(view->handleEvent(qm::EventStep()), -1);
    EXPECT_EQ(view->handleEvent(EventKeyboard()), -1);
    EXPECT_EQ(view->handleEvent(qm::EventMouse()), -1);
    EXPECT_EQ(view->handleEvent(viewEvent("HP", 5, true)), -1);
    EXPECT_EQ(view->handleEvent(viewEvent("Points", 5, true)), 0);
    EXPECT_EQ(view->heard, "step key mouse view HP ");
    EXPECT_EQ(view->getValue(), 5);
}

// Signed overflow is undefined in C++, so the sum has to be formed in a way that wraps: INT32_MAX
// + 1 becomes INT32_MIN.
TEST_F(ViewObjectTest, ARelativeEventWrapsAroundInsteadOfOverflowing) {
    auto* points = new ViewObject;
    points->setCaption("Points");
    points->setValue(INT32_MAX);
    points->handleEvent(viewEvent("Points", 1, true));
    EXPECT_EQ(points->getValue(), INT32_MIN);
}

// The first view answers that it used the event, and the broadcast must still go on to the second.
TEST_F(ViewObjectTest, EveryViewObjectOfTheCaptionChangesOnOneBroadcast) {
    auto* first = new ViewObject;
    auto* second = new ViewObject;
    auto* other = new ViewObject;
    first->setCaption("Wave");
    second->setCaption("Wave");
    other->setCaption("HP");
    EventView event = viewEvent("Wave", 1, true);
    world.broadcastEvent(event);
    EXPECT_EQ(first->getValue(), 1);
    EXPECT_EQ(second->getValue(), 1);
    EXPECT_EQ(other->getValue(), 0);
}

// Columns lie at a sixth, a half and five sixths of the viewport's width: 80 / 6 is 13.33, 80 / 2
// is 40 and 80 * 5 / 6 is 66.67. Without a border the top and bottom places lie one row higher, 1
// to 0 and 22 to 21, and the middle row stays at 12. A value that names no anchor gives the
// origin.
TEST_F(ViewObjectTest, AnchorsPlaceTheObjectByTheViewportAndTheBorder) {
    const struct {
        ScreenAnchor anchor;
        Vec2 bordered;
        Vec2 unbordered;
    } cases[] = {
        {ScreenAnchor::TopLeft, {13.333333f, 1.0f}, {13.333333f, 0.0f}},
        {ScreenAnchor::TopCenter, {40.0f, 1.0f}, {40.0f, 0.0f}},
        {ScreenAnchor::TopRight, {66.666664f, 1.0f}, {66.666664f, 0.0f}},
        {ScreenAnchor::CenterLeft, {13.333333f, 12.0f}, {13.333333f, 12.0f}},
        {ScreenAnchor::Center, {40.0f, 12.0f}, {40.0f, 12.0f}},
        {ScreenAnchor::CenterRight, {66.666664f, 12.0f}, {66.666664f, 12.0f}},
        {ScreenAnchor::BottomLeft, {13.333333f, 22.0f}, {13.333333f, 21.0f}},
        {ScreenAnchor::BottomCenter, {40.0f, 22.0f}, {40.0f, 21.0f}},
        {ScreenAnchor::BottomRight, {66.666664f, 22.0f}, {66.666664f, 21.0f}},
        {static_cast<ScreenAnchor>(9), {0.0f, 0.0f}, {0.0f, 0.0f}},
        {static_cast<ScreenAnchor>(-1), {0.0f, 0.0f}, {0.0f, 0.0f}},
    };
    auto* view = new ViewObject;
    for (const auto& c : cases) {
        const auto number = static_cast<int>(c.anchor);
        // Put back before the anchor is set, since the last round left the border off and the
        // bordered place is checked first.
        view->setBordered(true);
        view->setAnchor(c.anchor);
        EXPECT_EQ(view->getAnchor(), c.anchor) << number;
        EXPECT_EQ(view->getPosition(), c.bordered) << number;
        // Changing the flag places the object anew by its anchor, without another call to
        // setAnchor.
        view->setBordered(false);
        EXPECT_EQ(view->getPosition(), c.unbordered) << number;
        // Setting the anchor again with the border off must give the same place, so both ways of
        // getting there agree.
        view->setAnchor(c.anchor);
        EXPECT_EQ(view->getPosition(), c.unbordered) << number;
    }

    // The place comes from the viewport's size when the anchor is set: half of 120 by 36 is (60,
    // 18).
    world.setViewport({{0.0f, 0.0f}, 120.0f, 36.0f});
    view->setAnchor(ScreenAnchor::Center);
    EXPECT_EQ(view->getPosition(), (Vec2{60.0f, 18.0f}));
}

TEST_F(ViewObjectTest, SetBorderedMovesTheObjectOnlyWhenTheFlagChanges) {
    auto* view = new ViewObject;
    view->setAnchor(ScreenAnchor::BottomRight);
    EXPECT_EQ(view->getPosition(), (Vec2{66.666664f, 22.0f}));
    view->setBordered(false);
    EXPECT_EQ(view->getPosition(), (Vec2{66.666664f, 21.0f}));
    // Moved off its anchor by hand, so that the next calls show whether the object is placed
    // again.
    view->setPosition({5.0f, 5.0f});
    view->setBordered(false);
    EXPECT_EQ(view->getPosition(), (Vec2{5.0f, 5.0f})) << "the same flag again does nothing";
    // A real change of the flag goes back to the anchor, and the position set by hand is lost.
    view->setBordered(true);
    EXPECT_EQ(view->getPosition(), (Vec2{66.666664f, 22.0f}));
}

// A plain object outside the viewport is skipped by the world, while a view object at the same
// spot is drawn. The plain one inside shows that plain objects are drawn at all.
TEST_F(ViewObjectTest, TheWorldDrawsViewObjectsWhereverTheyStand) {
    auto* outsideView = new Counted<ViewObject>;
    auto* outsidePlain = new Counted<qm::Object>;
    auto* insidePlain = new Counted<qm::Object>;
    outsideView->setPosition({-30.0f, 50.0f});
    outsidePlain->setPosition({-30.0f, 50.0f});
    insidePlain->setPosition({30.0f, 10.0f});
    world.draw();
    EXPECT_EQ(outsideView->draws, 1);
    EXPECT_EQ(outsidePlain->draws, 0);
    EXPECT_EQ(insidePlain->draws, 1);
}

// An empty caption still has its blank before the value, so " 0" and two bars take four cells.
// Centred on column 40 they start at 40 - 4 / 2 = 38 and end at 41. Each piece of row compared
// takes in one more cell at either end, to show that nothing spills over.
TEST_F(DrawnViewObjectTest, ANewOneDrawsABarredZeroBetweenDashes) {
    auto* view = new ViewObject;
    EXPECT_EQ(view->draw(), 0);
    EXPECT_EQ(drawnRow(0).substr(37, 6), ".----.");
    EXPECT_EQ(drawnRow(1).substr(37, 6), ".| 0|.");
    EXPECT_EQ(drawnRow(2).substr(37, 6), ".----.");
    for (int column = 38; column <= 41; ++column) {
        for (int row = 0; row <= 2; ++row) {
            EXPECT_EQ(display.canvas().at(column, row).color, Color::White) << column << "," << row;
        }
    }
    EXPECT_EQ(drawnRow(3), blankRow());
}

// "Points -20" is ten characters, twelve with the bars, so the box covers columns 34 to 45.
TEST_F(DrawnViewObjectTest, ANegativeValueShowsItsMinusSign) {
    auto* points = new ViewObject;
    points->setCaption("Points");
    points->setColor(Color::Yellow);
    points->setAnchor(ScreenAnchor::Center);
    points->handleEvent(viewEvent("Points", -20, false));
    points->draw();
    EXPECT_EQ(drawnRow(11).substr(33, 14), ".------------.");
    EXPECT_EQ(drawnRow(12).substr(33, 14), ".|Points -20|.");
    EXPECT_EQ(drawnRow(13).substr(33, 14), ".------------.");
    EXPECT_EQ(display.canvas().at(40, 12).color, Color::Yellow);
}

// A caption in UTF-8 takes a cell a code point, and its border as many dashes: "|Vie \u2665 3|" is nine cells.
TEST_F(DrawnViewObjectTest, ACaptionTakesACellForEachCodePoint) {
    auto* lives = new ViewObject;
    lives->setCaption("Vie \xE2\x99\xA5");
    lives->setValue(3);
    lives->setAnchor(ScreenAnchor::Center);
    lives->draw();
    EXPECT_EQ(drawnRow(11).substr(35, 11), ".---------.");
    // Eleven cells as in the rows above and below, but the heart takes three bytes, so the piece
    // is 13 bytes long.
    EXPECT_EQ(drawnRow(12).substr(35, 13), ".|Vie \xE2\x99\xA5 3|.");
    EXPECT_EQ(drawnRow(13).substr(35, 11), ".---------.");
}

// "Wave 3" is six cells, which start at 40 - 6 / 2 = 37. The rows above and below stay blank
// because no dashes are drawn.
TEST_F(DrawnViewObjectTest, WithoutABorderItIsOneRowOfCaptionBlankAndValue) {
    auto* wave = new ViewObject;
    wave->setCaption("Wave");
    wave->setValue(3);
    wave->setBordered(false);
    wave->setAnchor(ScreenAnchor::Center);
    wave->draw();
    EXPECT_EQ(drawnRow(12).substr(36, 8), ".Wave 3.");
    EXPECT_EQ(drawnRow(11), blankRow());
    EXPECT_EQ(drawnRow(13), blankRow());
}

// Drawn wherever it stands, a view object far out or at no finite place shows nothing.
TEST_F(DrawnViewObjectTest, AtAPositionWithoutACellItDrawsNothing) {
    auto* view = new ViewObject;
    view->setCaption("Points");
    for (const float value : awkward::Floats) {
        // Each awkward value is tried as a column and as a row, with the other coordinate on the
        // screen, so that either one alone must be enough to draw nothing.
        for (const Vec2 position : {Vec2{value, 12.0f}, Vec2{40.0f, value}}) {
            SCOPED_TRACE(std::to_string(position.x) + ", " + std::to_string(position.y));
            view->setPosition(position);
            // Having nothing to show is no failure: the result is 0 as for a visible view.
            EXPECT_EQ(view->draw(), 0);
            // The canvas is not cleared between positions, so a stray cell would also fail the
            // rounds that follow.
            for (int row = 0; row < qm::Canvas::Rows; ++row) {
                EXPECT_EQ(drawnRow(row), blankRow()) << "row " << row;
            }
        }
    }
}

// Neither where the world's bounds start nor where the viewport looks moves a view off its screen place.
TEST_F(DrawnViewObjectTest, StaysAtItsScreenPlaceWhereverTheBoundsAndViewportStart) {
    const struct {
        const char* name;
        qm::BoundingBox bounds;
        qm::BoundingBox viewport;
    } cases[] = {
        {"bounds moved", {{1.0f, 2.0f}, 77.0f, 20.0f}, {{0.0f, 0.0f}, 80.0f, 24.0f}},
        {"viewport moved", {{0.0f, 0.0f}, 80.0f, 24.0f}, {{5.0f, 3.0f}, 80.0f, 24.0f}},
        {"both moved", {{-4.0f, 6.0f}, 90.0f, 30.0f}, {{7.0f, -2.0f}, 80.0f, 24.0f}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        world.setBounds(entry.bounds);
        world.setViewport(entry.viewport);
        auto* caption = new ViewObject;
        caption->setCaption("Score");
        caption->setAnchor(ScreenAnchor::TopLeft);
        caption->draw();
        // "|Score 0|" is nine cells around column 13, so it starts at 13 - 4 = 9 in all three
        // cases.
        EXPECT_EQ(drawnRow(0).substr(8, 11), ".---------.");
        EXPECT_EQ(drawnRow(1).substr(8, 11), ".|Score 0|.");
        // Clears the canvas, so that the next case cannot pass on what this one drew.
        display.presentFrame();
        // The deletion is only queued here and carried out by the update, so the view must not be
        // used after that.
        world.queueDeletion(caption);
        world.update();
    }
}

// Twelve cells around column 67, to which 66.67 rounds, cover columns 61 to 72. The anchor's row
// 22 puts the lower dashes in row 23, the last of the 24.
TEST_F(DrawnViewObjectTest, TheBottomRightPointsDisplayFitsOnScreen) {
    auto* points = new ViewObject;
    points->setCaption("Points");
    points->setValue(100);
    points->setAnchor(ScreenAnchor::BottomRight);
    points->draw();
    EXPECT_EQ(drawnRow(21).substr(60, 14), ".------------.");
    EXPECT_EQ(drawnRow(22).substr(60, 14), ".|Points 100|.");
    EXPECT_EQ(drawnRow(23).substr(60, 14), ".------------.");
}

} // namespace
