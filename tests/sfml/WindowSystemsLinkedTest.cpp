// A program linked with the engine that never calls useWindowSystems: as old games are. It must not run unseen and
// silent with a start that says all is well.
#include "ScratchDirectory.hpp"
#include <quillmote/DisplayManager.hpp>
#include <quillmote/GameManager.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(WindowSystemsLinkedTest, AreThereWithoutTheCallAndAStartThatCannotShowFails) {
    ScratchDirectory scratch;
    unsetenv("DISPLAY"); // no X display answers, whatever the test runs under
    qm::GameManager& game = qm::GameManager::instance();
    qm::Settings settings;
    settings.windowSystem = qm::WindowSystemChoice::Window;
    game.configure(settings);
    testing::internal::CaptureStderr();
    const int started = game.start();
    const std::string said = testing::internal::GetCapturedStderr();
    game.shutdown();
    EXPECT_EQ(started, -1);
    EXPECT_TRUE(qm::DisplayManager::instance().lacksWindowSystem());
    EXPECT_NE(said, "") << "nothing said why nothing shows";
}

} // namespace
