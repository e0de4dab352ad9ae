#include "LetterRain.hpp"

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

int LetterRain::handleEvent(const qm::Event& event) {
    if (qm::asStepEvent(event)) {
        if (!over && rules.stepsBetweenLetters > 0 && ++steps % rules.stepsBetweenLetters == 0) {
            dropLetter();
        }
    } else if (const qm::EventView* view = qm::asViewEvent(event)) {
        count(*view);
    } else if (const EventKeyboard* keyboard = qm::asKeyboardEvent(event)) {
        if (keyboard->key == qm::KeyCode::Escape && keyboard->action == qm::KeyAction::Pressed) {
            qm::GameManager::instance().setGameOver(true);
        }
    }
    return 0;
}

void LetterRain::dropLetter() {
    std::uniform_int_distribution<int> column(LeftmostColumn, RightmostColumn);
    std::uniform_int_distribution<int> letter('A', 'Z');
    const int x = column(random);
    new Letter(static_cast<char>(letter(random)), {static_cast<float>(x), FirstRow}, rules.fallSpeed);
}

void LetterRain::count(const qm::EventView& view) {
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
    over = true;
    qm::WorldManager& world = qm::WorldManager::instance();
    for (const char* type : {"letter", "basket"}) {
        for (qm::Object* object : world.findByType(type)) {
            world.queueDeletion(object);
        }
    }
    new GameOverScreen(score);
    qm::LogManager::instance().writeLine("Game over, score %d", score);
}

} // namespace letterfall
