/*
 * Runs a round: steps drop letters at a fixed interval, and the "Score" and "Lives" views the
 * letters broadcast come back to onView, which keeps the totals. When the lives run out, the field
 * is cleared and the game-over screen takes over.
 */
#include "LetterRain.hpp"

#include "Basket.hpp"
#include "GameOverScreen.hpp"
#include "Letter.hpp"

#include <quillmote/GameManager.hpp>
#include <quillmote/LogManager.hpp>
#include <quillmote/WorldManager.hpp>

namespace letterfall {

namespace {

// Below the views on the top rows, and far enough from the sides that the basket reaches every letter.
constexpr float FirstRow = 4.0f;
constexpr int LeftmostColumn = 2;
constexpr int RightmostColumn = 77;

} // namespace

LetterRain::LetterRain(const Rules& roundRules) : rules(roundRules), random(roundRules.seed), lives(roundRules.lives) {
    setType("rain");
    setSolidity(qm::Solidity::Intangible);
}

void LetterRain::onStep() {
    // The interval is tested before the modulo, so zero drops nothing instead of dividing by zero.
    // At 30, the first letter falls on step 30.
    if (!over && rules.stepsBetweenLetters > 0 && ++steps % rules.stepsBetweenLetters == 0) {
        dropLetter();
    }
}

void LetterRain::onKey(const EventKeyboard& key) {
    if (key.key == qm::KeyCode::Escape) {
        qm::GameManager::instance().setGameOver(true);
    }
}

void LetterRain::dropLetter() {
    std::uniform_int_distribution<int> column(LeftmostColumn, RightmostColumn);
    std::uniform_int_distribution<int> letter('A', 'Z');
    // Drawn in its own statement, before the letter, so a seed gives a fixed order of draws.
    const int x = column(random);
    new Letter(static_cast<char>(letter(random)), {static_cast<float>(x), FirstRow}, rules.fallSpeed);
}

void LetterRain::onView(const qm::EventView& view) {
    if (view.caption == "Score") {
        score += view.value;
    } else if (view.caption == "Lives") {
        lives += view.value;
        if (lives <= 0 && !over) {
            endRound();
        }
    }
}

void LetterRain::endRound() {
    // Set first, so further lost lives can't end the round twice.
    over = true;
    const qm::WorldManager& world = qm::WorldManager::instance();
    for (Letter* letter : world.findAll<Letter>()) {
        letter->destroy();
    }
    for (Basket* basket : world.findAll<Basket>()) {
        basket->destroy();
    }
    new GameOverScreen(score);
    qm::LogManager::instance().writeLine("Game over, score %d", score);
}

} // namespace letterfall
