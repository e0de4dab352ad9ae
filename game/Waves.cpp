/*
 * Turns one call of sendNextWave into mice spread over time. generateWave builds the attacks and
 * the wave; sendNextWave starts the first attack itself and leaves the later ones to
 * MiceWave::onStep. A started attack counts down and sends its own mice, independently of the
 * wave. Attack and wave each destroy themselves when they have nothing left to send.
 */
#include "Waves.hpp"

#include "Mice.hpp"
#include "ScoreManager.hpp"
#include <quillmote/Event.hpp>
#include <quillmote/LogManager.hpp>
#include <quillmote/WorldManager.hpp>

namespace {

qm::LogManager& gameLog() {
    return qm::LogManager::instance();
}

} // namespace

MiceAttack::MiceAttack() {
    setType("aa");
}

void MiceAttack::startAttack() {
    gameLog().writeLine("Spawnining initial attack");
    spawnedCount = 1;
    auto* mouse = new Mice;
    mouse->setHealth(mouse->getHealth() + healthBonus);
    mouse->setSpeedMultiplier(static_cast<float>(speedBonus) + mouse->getSpeedMultiplier());
    gameLog().writeLine("Spawned new mouse");
    // An interval of 2 seconds makes 60 waiting steps, and the step after them sends the next
    // mouse. From wave 40 on the interval is 0 or below, which sends a mouse on every step.
    waitSteps = spawnInterval * StepsPerSecond;
    gameLog().writeLine("Set waiting counter");
}

void MiceAttack::onStep() {
    if (spawnedCount == -1) {
        return;
    }
    if (waitSteps > 0) {
        gameLog().writeLine("Waiting on counter");
        --waitSteps;
    } else if (mouseCount == 1) {
        destroy(); // its only mouse went out at the start
    } else {
        sendNextMouse();
    }
}

void MiceAttack::sendNextMouse() {
    gameLog().writeLine("Spawning next mouse");
    new Mice;
    waitSteps = spawnInterval * StepsPerSecond;
    // startAttack has already counted the first mouse, so an attack of 3 gets here twice, reaching
    // 2 and then 3. A one-mouse attack has to be caught in onStep: here its count would go from 1
    // to 2 and miss the end.
    if (++spawnedCount == mouseCount) {
        spawnedCount = -1;
        destroy();
    }
}

MiceWave::MiceWave(const std::array<std::int32_t, AttackCount>& waveAttackIds) : attackIds(waveAttackIds) {
    setType("aw");
}

MiceAttack* MiceWave::attack(std::int32_t index) const {
    const std::int32_t wanted = attackIds[static_cast<std::size_t>(index)];
    for (MiceAttack* candidate : qm::WorldManager::instance().findAll<MiceAttack>()) {
        if (candidate->getId() == wanted) {
            return candidate;
        }
    }
    return nullptr;
}

void MiceWave::onStep() {
    if (nextAttack == -1) {
        return;
    }
    if (waitSteps > 0) {
        --waitSteps;
        return;
    }
    gameLog().writeLine("Spawning attack number, %d", nextAttack);
    if (MiceAttack* next = attack(nextAttack)) {
        next->startAttack();
    }
    waitSteps = attackInterval * StepsPerSecond;
    if (++nextAttack == AttackCount) {
        nextAttack = -1;
        destroy();
    }
}

// The integer divisions drop their remainders. Wave 1 has attacks of 1, 2 and 3 mice, 2 seconds
// between mice and 4 between attacks. Wave 25 has 25, 26 and 27 mice, 1 second, 2 seconds, and 5
// extra health for the first mouse of each attack.
MiceWave* generateWave(std::int32_t w) {
    std::array<std::int32_t, MiceWave::AttackCount> attackIds{};
    for (std::int32_t i = 0; i < MiceWave::AttackCount; ++i) {
        auto* attack = new MiceAttack;
        attack->mouseCount = w + i;
        attack->spawnInterval = 2 - w / 20;
        attack->healthBonus = w / 5;
        // Rounded to single precision before truncation: w / 60 for every wave a player can reach.
        attack->speedBonus = static_cast<std::int32_t>(static_cast<float>((w / 3) * 0.05));
        attackIds[static_cast<std::size_t>(i)] = attack->getId();
    }
    auto* wave = new MiceWave(attackIds);
    wave->attackInterval = 4 - w / 10;
    gameLog().writeLine("Generated wave");
    return wave;
}

void sendNextWave() {
    qm::ScoreManager& score = qm::ScoreManager::instance();
    const std::int32_t w = score.getWave();
    MiceWave* wave = generateWave(w);
    // Attack 0 is started right below, so the wave's own countdown goes on from index 1.
    wave->nextAttack = 1;
    if (MiceAttack* first = wave->attack(0)) {
        first->startAttack();
    }
    wave->waitSteps = wave->attackInterval * StepsPerSecond;
    gameLog().writeLine("setup first attack");
    gameLog().writeLine("Done sending wave");

    score.setWave(w + 1);
    // The display adds up changes, so it is sent 1 and not the wave number: after the first wave
    // it shows 1, the wave just sent, while the score keeper already holds 2.
    const std::int32_t difference = score.getWave() - w;
    gameLog().writeLine("calculated difference");
    qm::EventView view(qm::WaveCaption, difference);
    gameLog().writeLine("Created the event view");
    qm::WorldManager::instance().broadcastEvent(view);
    gameLog().writeLine("Updated wave");
    gameLog().writeLine("Updated wave count");
}
