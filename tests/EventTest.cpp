#include <quillmote/Event.hpp>

#include <gtest/gtest.h>

namespace {

TEST(Event, EachKindReportsItsTypeText) {
    const struct {
        const char* expected;
        qm::Event event;
    } cases[] = {
        {"qm::undefined", qm::Event()},
        {"step", qm::EventStep()},
        {"out", EventOut()},
        {"qm::keyboard", EventKeyboard()},
        {"qm::mouse", qm::EventMouse()},
        {"qm::view", qm::EventView("Points", 1)},
        {"qm::collision", EventCollision({1.0f, 2.0f}, nullptr, nullptr)},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(entry.event.getType(), entry.expected);
    }
}

TEST(Event, NewEventsCarryTheirDefaults) {
    const EventKeyboard key;
    EXPECT_EQ(key.key, qm::KeyCode::Undefined);
    EXPECT_EQ(key.action, qm::KeyAction::Pressed);

    const qm::EventMouse mouse;
    EXPECT_EQ(mouse.position, (qm::Vec2{0.0f, 0.0f}));

    const qm::EventView view("Points", -5);
    EXPECT_EQ(view.caption, "Points");
    EXPECT_EQ(view.value, -5);
    EXPECT_TRUE(view.relative);
}

TEST(Event, TypeTextsAreCaseSensitive) {
    qm::Event event;
    event.setType("QM::VIEW");
    EXPECT_NE(event.getType(), qm::ViewEventType);
}

TEST(Event, KindsAreRecognisedByTheirTypeTextOnlyWhenTheyAreThatKind) {
    const EventKeyboard keyboard;
    const qm::EventMouse mouse;
    const qm::EventView view("HP", 1);
    qm::EventMouse renamedMouse;
    renamedMouse.setType(qm::ViewEventType);
    qm::Event forged;
    forged.setType(qm::MouseEventType);

    EXPECT_EQ(qm::asKeyboardEvent(keyboard), &keyboard);
    EXPECT_EQ(qm::asMouseEvent(mouse), &mouse);
    EXPECT_EQ(qm::asViewEvent(view), &view);
    for (const qm::Event* other : {static_cast<const qm::Event*>(&mouse), static_cast<const qm::Event*>(&view)}) {
        EXPECT_EQ(qm::asKeyboardEvent(*other), nullptr);
    }
    EXPECT_EQ(qm::asMouseEvent(keyboard), nullptr);
    EXPECT_EQ(qm::asMouseEvent(renamedMouse), nullptr);
    EXPECT_EQ(qm::asViewEvent(renamedMouse), nullptr);
    EXPECT_EQ(qm::asMouseEvent(forged), nullptr);
}

TEST(KeyCode, GameKeysHaveTheirFixedValues) {
    const struct {
        qm::KeyCode key;
        int value;
    } cases[] = {
        {qm::KeyCode::Undefined, -1}, {qm::KeyCode::Space, 0}, {qm::KeyCode::Slash, 14}, {qm::KeyCode::RShift, 18},
        {qm::KeyCode::F1, 19},        {qm::KeyCode::F12, 30},  {qm::KeyCode::A, 31},     {qm::KeyCode::B, 32},
        {qm::KeyCode::C, 33},         {qm::KeyCode::I, 39},    {qm::KeyCode::P, 46},     {qm::KeyCode::Q, 47},
        {qm::KeyCode::Z, 56},         {qm::KeyCode::Num1, 57}, {qm::KeyCode::Num9, 65},  {qm::KeyCode::Num0, 66},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(static_cast<int>(entry.key), entry.value);
    }
}

} // namespace
