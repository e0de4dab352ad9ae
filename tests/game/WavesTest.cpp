/*
 * Checks how a wave is generated from its number and how it then releases mice step by step.
 * Sending a wave raises the score's wave count, updates the wave display and creates a wave object
 * with three attacks; the first attack starts at once and the others follow at the wave's
 * interval. Tests set the wave number in the shared score first, then send the wave and count mice
 * after each step.
 */
#include "Waves.hpp"
#include "GameFixture.hpp"
#include "Mice.hpp"
#include "ScoreManager.hpp"
#include <quillmote/ViewObject.hpp>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class WavesTest : public GameFixture {
protected:
    // The step numbers (0 = the click's frame) at which new mice appeared, over the given steps.
    std::vector<int> spawnSteps(int steps) {
        std::vector<int> spawned;
        std::size_t known = objectsOf<Mice>().size();
        // Mice already present count as step 0. New ones are found by the growing total, so a
        // mouse leaving during the run would hide an arrival; the runs must end before that
        // happens.
        for (std::size_t i = 0; i < known; ++i) {
            spawned.push_back(0);
        }
        for (int step = 1; step <= steps; ++step) {
            runSteps(1);
            const std::size_t now = objectsOf<Mice>().size();
            for (; known < now; ++known) {
                spawned.push_back(step);
            }
        }
        return spawned;
    }

    qm::ScoreManager& score = qm::ScoreManager::instance();
};

TEST_F(WavesTest, GeneratedValuesGrowWithTheWaveNumber) {
    // The rows follow integer divisions of the wave number: spawn interval 2 - wave / 20, attack
    // interval 4 - wave / 10, health bonus wave / 5, speed bonus wave / 60. Wave 59 gives 0, -1,
    // 11 and 0. The intervals may go below zero.
    const struct {
        int wave;
        int spawnInterval;
        int attackInterval;
        int healthBonus;
        int speedBonus;
    } cases[] = {
        {1, 2, 4, 0, 0},  {5, 2, 4, 1, 0},    {10, 2, 3, 2, 0},    {20, 1, 2, 4, 0},
        {40, 0, 0, 8, 0}, {59, 0, -1, 11, 0}, {60, -1, -2, 12, 1}, {120, -4, -8, 24, 2},
    };
    for (const auto& entry : cases) {
        MiceWave* wave = generateWave(entry.wave);
        EXPECT_EQ(wave->getType(), "aw");
        EXPECT_EQ(wave->attackInterval, entry.attackInterval) << entry.wave;
        EXPECT_EQ(wave->nextAttack, -1);
        for (int i = 0; i < 3; ++i) {
            const MiceAttack* attack = wave->attack(i);
            ASSERT_NE(attack, nullptr);
            EXPECT_EQ(attack->getType(), "aa");
            EXPECT_EQ(attack->mouseCount, entry.wave + i);
            EXPECT_EQ(attack->spawnInterval, entry.spawnInterval) << entry.wave;
            EXPECT_EQ(attack->healthBonus, entry.healthBonus) << entry.wave;
            EXPECT_EQ(attack->speedBonus, entry.speedBonus) << entry.wave;
            EXPECT_EQ(attack->spawnedCount, -1);
        }
        destroyAllObjects();
    }
}

TEST_F(WavesTest, SpeedBonusIsTheWaveOverSixtyForEveryReachableWave) {
    for (int w = 1; w <= 200000; w += 7) {
        // The bonus goes through double and float before it is cut to an integer, so a product
        // just under a whole number would lose one. The samples meet multiples of 60 as well, the
        // first at 120: 40 * 0.05 must give 2.
        const auto bonus = static_cast<std::int32_t>(static_cast<float>((w / 3) * 0.05));
        ASSERT_EQ(bonus, w / 60) << w;
    }
}

TEST_F(WavesTest, TheFirstWaveSendsOneThenTwoThenThreeMice) {
    auto* waveDisplay = new qm::ViewObject;
    waveDisplay->setCaption("Wave");
    sendNextWave();
    EXPECT_EQ(score.getWave(), 2);
    EXPECT_EQ(waveDisplay->getValue(), 1);
    // Attacks of one, two and three mice start at 0, 121 and 242, with 61 steps between the mice
    // of one attack. Intervals 4 and 2 thus last 30 steps per unit plus one.
    EXPECT_EQ(spawnSteps(400), (std::vector<int>{0, 121, 182, 242, 303, 364}));
    EXPECT_TRUE(objectsOf<MiceAttack>().empty());
    EXPECT_TRUE(objectsOf<MiceWave>().empty());
}

TEST_F(WavesTest, FromWaveFortyAttacksStartOnConsecutiveStepsAndSendAMouseAStep) {
    score.setWave(40);
    sendNextWave();
    const std::vector<int> spawned = spawnSteps(45);
    // Attack 1 sends at steps 0..39, attack 2 from step 1, attack 3 from step 2.
    EXPECT_EQ(spawned.size(), 40u + 41u + 42u);
    // Attack 2 sends its 41 mice at steps 1 to 41 and attack 3 its 42 at steps 2 to 43, so 45
    // steps cover them all. At step 40 the first attack is done and two remain; at 42 only the
    // third does.
    EXPECT_EQ(std::count(spawned.begin(), spawned.end(), 0), 1);
    EXPECT_EQ(std::count(spawned.begin(), spawned.end(), 1), 2);
    EXPECT_EQ(std::count(spawned.begin(), spawned.end(), 2), 3);
    EXPECT_EQ(std::count(spawned.begin(), spawned.end(), 40), 2);
    EXPECT_EQ(std::count(spawned.begin(), spawned.end(), 41), 2);
    EXPECT_EQ(std::count(spawned.begin(), spawned.end(), 42), 1);
}

TEST_F(WavesTest, OnlyTheFirstMouseOfAnAttackGetsTheBonuses) {
    score.setWave(60);
    sendNextWave();
    runSteps(2); // all three attacks have started; each sends a mouse a step
    int withBonus = 0;
    int plain = 0;
    for (const Mice* mouse : objectsOf<Mice>()) {
        // Wave 60 adds 12 to the health of 1 and 1 to the multiplier of 1. The negative intervals
        // here work like 0: one step between mice.
        if (mouse->getHealth() == 13) {
            EXPECT_FLOAT_EQ(mouse->getSpeedMultiplier(), 2.0f);
            ++withBonus;
        } else {
            EXPECT_EQ(mouse->getHealth(), 1);
            EXPECT_FLOAT_EQ(mouse->getSpeedMultiplier(), 1.0f);
            ++plain;
        }
    }
    EXPECT_EQ(withBonus, 3);
    EXPECT_EQ(plain, 3); // attack 1 at steps 1 and 2, attack 2 at step 2
}

TEST_F(WavesTest, EveryClickSendsTheNextWaveAtOnce) {
    auto* waveDisplay = new qm::ViewObject;
    waveDisplay->setCaption("Wave");
    for (int click = 1; click <= 3; ++click) {
        sendNextWave();
        EXPECT_EQ(score.getWave(), click + 1);
        EXPECT_EQ(waveDisplay->getValue(), click);
    }
    // A new wave does not wait for or replace the running ones: three waves are alive, each with
    // the one mouse its first attack sends at once.
    EXPECT_EQ(objectsOf<MiceWave>().size(), 3u);
    EXPECT_EQ(objectsOf<Mice>().size(), 3u);
    EXPECT_EQ(countLog("Generated wave"), 3);
    EXPECT_EQ(countLog("Updated wave count"), 3);
}

} // namespace
