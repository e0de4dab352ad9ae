/*
 * Drives the shared score singleton directly and checks what a reset touches and what a change
 * broadcasts. A change of points goes out as a view event carrying the difference, which a display
 * with the matching caption adds to its own value; wave and hit points change silently.
 */
#include "ScoreManager.hpp"
#include "GameFixture.hpp"
#include <quillmote/ViewObject.hpp>

#include <gtest/gtest.h>

namespace {

class ScoreManagerTest : public GameFixture {
protected:
    qm::ScoreManager& score = qm::ScoreManager::instance();
};

TEST_F(ScoreManagerTest, StartResetsPointsAndWaveButNotHitPoints) {
    score.setPoints(70);
    score.setWave(9);
    score.setHitPoints(30);
    score.start();
    EXPECT_EQ(score.getPoints(), 0);
    EXPECT_EQ(score.getWave(), 1);
    EXPECT_EQ(score.getHitPoints(), 30);
}

TEST_F(ScoreManagerTest, SetPointsAnnouncesTheDifferenceSoTheDisplayFollows) {
    auto* display = new qm::ViewObject;
    display->setCaption("Points");
    auto* other = new qm::ViewObject;
    other->setCaption("HP");
    other->setValue(100);
    std::vector<int> announced;
    auto* listener = new ProbeObject;
    listener->onEvent = [&](const qm::Event& event) {
        if (const qm::EventView* view = qm::asViewEvent(event)) {
            announced.push_back(view->value);
        }
    };

    // From 0 points the calls announce 100, 30, -50 and, for the repeated 80, a difference of 0;
    // added up, they keep the display at the total.
    for (int points : {100, 130, 80, 80}) {
        score.setPoints(points);
        EXPECT_EQ(display->getValue(), points);
    }
    EXPECT_EQ(announced, (std::vector<int>{100, 30, -50, 0}));
    EXPECT_EQ(other->getValue(), 100);
}

TEST_F(ScoreManagerTest, WaveAndHitPointChangesAnnounceNothing) {
    auto* listener = new ProbeObject;
    score.setWave(4);
    score.setHitPoints(50);
    EXPECT_TRUE(listener->received.empty());
}

} // namespace
