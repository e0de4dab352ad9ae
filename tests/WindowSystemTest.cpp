// The choice of window system at start, with stand-in window systems that can or cannot open: which one opens, which
// are tried, and a start that can show nothing, which fails with one line on standard error and in the log. Each
// test runs in a process of its own, since the window opened stays for the process.
#include "WindowSystem.hpp"
#include "ScratchDirectory.hpp"
#include <quillmote/DisplayManager.hpp>
#include <quillmote/GameManager.hpp>
#include <quillmote/LogManager.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using qm::WindowSystemChoice;

class StandInWindow : public qm::PlatformWindow {
public:
    explicit StandInWindow(std::string kind) : name(std::move(kind)) {}
    bool openFont(const std::string&) override { return true; }
    void present(const qm::Canvas&) override {}
    std::optional<qm::InputEvent> nextInputEvent() override { return std::nullopt; }
    void setKeyRepeatEnabled(bool enabled) override { keyRepeat = enabled; }

    std::string name;
    std::optional<bool> keyRepeat; // as the window system left it until the engine says
};

// What the stand-ins may do in this process, and which of them were asked.
bool windowOpens = false;
bool terminalOpens = false;
std::vector<std::string> tried;

std::unique_ptr<qm::PlatformWindow> standInWindow(const qm::WindowRequest&) {
    tried.push_back("window");
    return windowOpens ? std::make_unique<StandInWindow>("window") : nullptr;
}
std::unique_ptr<qm::PlatformWindow> standInTerminal(const qm::WindowRequest&) {
    tried.push_back("terminal");
    return terminalOpens ? std::make_unique<StandInWindow>("terminal") : nullptr;
}

struct ChoiceCase {
    const char* name;
    WindowSystemChoice choice;
    bool windowOpens;
    bool terminalOpens;
    const char* opened; // "" for none
    std::vector<std::string> tried;
};

void PrintTo(const ChoiceCase& choiceCase, std::ostream* out) {
    *out << choiceCase.name;
}

class WindowSystemChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(WindowSystemChoiceTest, OpensTheChosenOneAndTriesNoOther) {
    const ChoiceCase& choiceCase = GetParam();
    windowOpens = choiceCase.windowOpens;
    terminalOpens = choiceCase.terminalOpens;
    qm::installWindowSystems({&standInWindow, &standInTerminal});
    const auto* opened = dynamic_cast<StandInWindow*>(qm::openPlatformWindow({}, choiceCase.choice));
    EXPECT_EQ(opened ? opened->name : "", choiceCase.opened);
    EXPECT_EQ(tried, choiceCase.tried);
    EXPECT_EQ(qm::platformWindow(), opened);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, WindowSystemChoiceTest,
    testing::Values(
        ChoiceCase{"AutomaticTakesTheWindow", WindowSystemChoice::Automatic, true, true, "window", {"window"}},
        ChoiceCase{"AutomaticFallsBackToTheTerminal",
                   WindowSystemChoice::Automatic,
                   false,
                   true,
                   "terminal",
                   {"window", "terminal"}},
        ChoiceCase{"AutomaticWithNeither", WindowSystemChoice::Automatic, false, false, "", {"window", "terminal"}},
        ChoiceCase{"WindowNeverTheTerminal", WindowSystemChoice::Window, false, true, "", {"window"}},
        ChoiceCase{"TerminalNeverTheWindow", WindowSystemChoice::Terminal, true, true, "terminal", {"terminal"}},
        ChoiceCase{"NoneOpensNothing", WindowSystemChoice::None, true, true, "", {}}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// The one setting for key repeat reaches whichever window system opens, so that a browser, which repeats keys
// unless told, holds a key down as one press like the window.
struct KeyRepeatCase {
    const char* name;
    std::optional<bool> setting; // none: the default
    bool applied;
};

void PrintTo(const KeyRepeatCase& repeatCase, std::ostream* out) {
    *out << repeatCase.name;
}

class KeyRepeatSettingTest : public testing::TestWithParam<KeyRepeatCase> {
protected:
    ScratchDirectory scratch;
};

TEST_P(KeyRepeatSettingTest, StartAppliesItToTheWindowOpened) {
    windowOpens = true;
    qm::installWindowSystems({&standInWindow, &standInTerminal});
    qm::GameManager& game = qm::GameManager::instance();
    qm::Settings settings;
    if (GetParam().setting) {
        settings.keyRepeat = *GetParam().setting;
    }
    game.configure(settings);
    ASSERT_EQ(game.start(), 0);
    const auto* window = dynamic_cast<StandInWindow*>(qm::platformWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->keyRepeat, GetParam().applied);
    game.shutdown();
    EXPECT_EQ(window->keyRepeat, true) << "handed back as the system had it";
}

INSTANTIATE_TEST_SUITE_P(Settings, KeyRepeatSettingTest,
                         testing::Values(KeyRepeatCase{"OffByDefault", std::nullopt, false},
                                         KeyRepeatCase{"OnWhenAsked", true, true},
                                         KeyRepeatCase{"OffWhenAsked", false, false}),
                         [](const testing::TestParamInfo<KeyRepeatCase>& info) {
                             return std::string(info.param.name);
                         });

class NothingToShowOnTest : public testing::Test {
protected:
    void SetUp() override { qm::installWindowSystems({&standInWindow, &standInTerminal}); }

    ScratchDirectory scratch;
};

TEST_F(NothingToShowOnTest, StartSaysSoOnceOnStandardErrorAndInTheLogAndFails) {
    qm::GameManager& game = qm::GameManager::instance();
    testing::internal::CaptureStderr();
    EXPECT_EQ(game.start(), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    game.shutdown();
    const std::string line =
        "Needs an X display or a terminal: no X display answers and standard input and output are not a terminal";
    EXPECT_EQ(err, line + "\n");
    EXPECT_TRUE(qm::DisplayManager::instance().lacksWindowSystem());
    const std::string log = scratch.readFile(qm::LogFileName);
    const std::size_t said = log.find("]: " + line + "\n");
    ASSERT_NE(said, std::string::npos) << log;
    EXPECT_EQ(log.find(line, said + line.size()), std::string::npos) << "said more than once";
    EXPECT_LT(log.find("Started WM"), said);
}

TEST_F(NothingToShowOnTest, TheTerminalAskedForNamesWhatIsMissing) {
    terminalOpens = false;
    windowOpens = true;
    qm::DisplayManager& display = qm::DisplayManager::instance();
    display.setWindowSystem(WindowSystemChoice::Terminal);
    testing::internal::CaptureStderr();
    EXPECT_EQ(display.start(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Standard input and output are not a terminal: the terminal asked for cannot be used\n");
    EXPECT_FALSE(display.hasWindow()) << "the window that could open was not asked for";
}

struct RefusalCase {
    const char* name;
    WindowSystemChoice choice;
    const char* windowSays; // "" for a window that says nothing, as where no display answers
    const char* line;
};

void PrintTo(const RefusalCase& refusalCase, std::ostream* out) {
    *out << refusalCase.name;
}

// Makers that cannot open and say why, the window only if it has something to say.
std::string windowSays;

std::unique_ptr<qm::PlatformWindow> refusingWindow(const qm::WindowRequest&) {
    tried.push_back("window");
    if (!windowSays.empty()) {
        qm::sayWhyNotOpened(windowSays);
    }
    return nullptr;
}
std::unique_ptr<qm::PlatformWindow> refusingTerminal(const qm::WindowRequest&) {
    tried.push_back("terminal");
    qm::sayWhyNotOpened("this terminal (TERM=dumb) cannot move its cursor");
    return nullptr;
}

class RefusalTest : public testing::TestWithParam<RefusalCase> {
protected:
    ScratchDirectory scratch;
};

// The line names what the window system that refused said; where it said nothing, what is most often missing.
TEST_P(RefusalTest, TheLineGivesTheRefusingWindowSystemsOwnWords) {
    const RefusalCase& refusalCase = GetParam();
    windowSays = refusalCase.windowSays;
    qm::installWindowSystems({&refusingWindow, &refusingTerminal});
    qm::DisplayManager& display = qm::DisplayManager::instance();
    display.setWindowSystem(refusalCase.choice);
    testing::internal::CaptureStderr();
    EXPECT_EQ(display.start(), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(refusalCase.line) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusalTest,
    testing::Values(
        RefusalCase{"Terminal", WindowSystemChoice::Terminal, "",
                    "This terminal (TERM=dumb) cannot move its cursor: the terminal asked for cannot be used"},
        RefusalCase{"Automatic", WindowSystemChoice::Automatic, "",
                    "Needs an X display or a terminal: no X display answers and this terminal (TERM=dumb) "
                    "cannot move its cursor"},
        RefusalCase{"Window", WindowSystemChoice::Window, "the X server has no GLX",
                    "The X server has no GLX: the window asked for cannot be opened"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// No window system chosen is no failure: the game runs unseen, as with the core alone.
TEST_F(NothingToShowOnTest, NoneStartsWithoutAWindowAndWithoutFailing) {
    qm::GameManager& game = qm::GameManager::instance();
    qm::Settings settings;
    settings.windowSystem = WindowSystemChoice::None;
    game.configure(settings);
    testing::internal::CaptureStderr();
    EXPECT_EQ(game.start(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    game.shutdown();
    EXPECT_FALSE(qm::DisplayManager::instance().lacksWindowSystem());
    EXPECT_FALSE(qm::DisplayManager::instance().hasWindow());
}

} // namespace
