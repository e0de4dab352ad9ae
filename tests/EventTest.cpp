/*
 * Checks that an event's kind rests on two things together: its C++ class and its type text. Each
 * event class sets its own text when constructed, and setType can overwrite it; the checked views
 * give the event back only when class and text agree. kindsRecognised puts one event through six
 * of those views and packs the answers into a string, so a table row shows the match and the
 * refusals at once. The defaults of new events and the fixed numbers of the key codes are checked
 * alongside.
 */
#include <quillmote/Event.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Event, EachKindReportsItsTypeText) {
    const struct {
        const char* expected;
        // Held by value, so each derived event is cut down to its Event base; the type text
        // survives because the base carries it.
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

// Which of the checked views of an event give it back: one letter per kind, in the order of the table below.
std::string kindsRecognised(const qm::Event& event) {
    const struct {
        char letter;
        bool recognised;
    } views[] = {
        {'s', qm::asStepEvent(event) == &event},  {'c', qm::asCollisionEvent(event) == &event},
        {'o', qm::asOutEvent(event) == &event},   {'k', qm::asKeyboardEvent(event) == &event},
        {'m', qm::asMouseEvent(event) == &event}, {'v', qm::asViewEvent(event) == &event},
    };
    std::string letters;
    for (const auto& view : views) {
        letters += view.recognised ? view.letter : '-';
    }
    return letters;
}

TEST(Event, EachKindIsRecognisedAsItselfOnlyAndOnlyWhenItIsThatKind) {
    qm::EventMouse renamedMouse;
    renamedMouse.setType(qm::ViewEventType);
    qm::Event forgedMouse;
    forgedMouse.setType(qm::MouseEventType);
    qm::EventStep renamedStep;
    renamedStep.setType(qm::OutEventType);
    qm::EventView shoutedView("HP", 1); // type texts compare byte for byte
    shoutedView.setType("QM::VIEW");
    qm::EventStep longerStep; // and whole: neither a prefix nor a longer text is the kind
    longerStep.setType("steps");
    EventOut shorterOut;
    shorterOut.setType("ou");

    const struct {
        const char* name;
        // A reference, not a copy: copying into Event would drop the derived class, and no view
        // could recognise it. The temporaries bound here live as long as the array.
        const qm::Event& event;
        const char* expected;
    } cases[] = {
        {"step", qm::EventStep(), "s-----"},
        {"collision", EventCollision({1.0f, 2.0f}, nullptr, nullptr), "-c----"},
        {"out", EventOut(), "--o---"},
        {"keyboard", EventKeyboard(), "---k--"},
        {"mouse", qm::EventMouse(), "----m-"},
        {"view", qm::EventView("HP", 1), "-----v"},
        {"plain", qm::Event(), "------"},
        {"mouse renamed view", renamedMouse, "------"},
        {"plain named mouse", forgedMouse, "------"},
        {"step renamed out", renamedStep, "------"},
        {"view type text in capitals", shoutedView, "------"},
        {"step type text with a letter more", longerStep, "------"},
        {"out type text with a letter less", shorterOut, "------"},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(kindsRecognised(entry.event), entry.expected) << entry.name;
    }
}

// Letters and digits run in sequence: A is 31, so Z is 31 + 25 = 56, and Num0 follows Num9 at 66
// instead of coming before Num1.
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
