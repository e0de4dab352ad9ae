// Runs a round: lets a letter fall every so often, keeps the score and the lives it hears of, and ends the round
// when the lives are gone. Escape quits at any time.
#pragma once

#include "Rules.hpp"

#include <quillmote/Event.hpp>
#include <quillmote/Object.hpp>

#include <random>

namespace letterfall {

class LetterRain : public qm::Object {
public:
    explicit LetterRain(const Rules& rules);

    int handleEvent(const qm::Event& event) override;

private:
    void dropLetter();
    void count(const qm::EventView& view);
    void endRound();

    Rules rules;
    std::minstd_rand random;
    int steps = 0;
    int score = 0;
    int lives;
    bool over = false;
};

} // namespace letterfall
