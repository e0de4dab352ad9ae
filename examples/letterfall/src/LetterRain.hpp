// Runs a round: lets a letter fall every so often, keeps the score and the lives it hears of, and ends the round
// when the lives are gone. Escape quits at any time.
#pragma once

#include "Rules.hpp"

#include <quillmote/Object.hpp>

#include <random>

namespace letterfall {

class LetterRain : public qm::Object {
public:
    explicit LetterRain(const Rules& rules);

protected:
    void onStep() override;
    // Counts the score and the lives that the letters announce to their views.
    void onView(const qm::EventView& view) override;
    void onKey(const EventKeyboard& key) override;

private:
    void dropLetter();
    void endRound();

    Rules rules;
    std::minstd_rand random;
    int steps = 0;
    int score = 0;
    int lives;
    bool over = false;
};

} // namespace letterfall
