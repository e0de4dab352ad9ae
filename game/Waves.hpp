// Waves of mice: three attacks started one after the other, each sending its mice over time.
#pragma once

#include <quillmote/Object.hpp>

#include <array>
#include <cstdint>

// Sends mouseCount mice, spawnInterval seconds apart; the first one gets the bonuses.
class MiceAttack : public qm::Object {
public:
    MiceAttack();

    // Sends the first mouse and starts counting towards the next.
    void startAttack();

    std::int32_t mouseCount = 0;
    std::int32_t spawnInterval = 0; // seconds
    std::int32_t waitSteps = -1;
    std::int32_t spawnedCount = -1; // -1 while idle and once done
    std::int32_t speedBonus = 0;
    std::int32_t healthBonus = 0;

protected:
    void onStep() override;

private:
    void sendNextMouse();
};

// Starts its three attacks attackInterval seconds apart. The attacks belong to the world, never to the wave,
// which knows them by id: an attack that could not enter a full world is gone by the time its turn comes.
class MiceWave : public qm::Object {
public:
    static constexpr std::int32_t AttackCount = 3;

    explicit MiceWave(const std::array<std::int32_t, AttackCount>& waveAttackIds);

    // The attack at that index while it is in the world, else nullptr.
    MiceAttack* attack(std::int32_t index) const;

    std::array<std::int32_t, AttackCount> attackIds;
    std::int32_t attackInterval = 0; // seconds
    std::int32_t waitSteps = -1;
    std::int32_t nextAttack = -1; // -1 while idle and once done

protected:
    void onStep() override;
};

// Builds wave number w: its three attacks and the wave, all registered with the world, idle.
MiceWave* generateWave(std::int32_t w);

// The send-wave button's action: generates wave number `wave` of the score keeper, starts its first attack,
// and counts the wave on the heads-up display.
void sendNextWave();

// Steps per second of game time.
constexpr std::int32_t StepsPerSecond = 30;
