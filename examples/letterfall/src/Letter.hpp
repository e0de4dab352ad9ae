// A falling letter: caught by the basket it scores, past the bottom edge it costs a life.
#pragma once

#include <quillmote/Object.hpp>

#include <string>

namespace letterfall {

class Basket;

// The label of the sprite that shows the letter.
std::string letterSpriteLabel(char letter);

class Letter : public qm::Object {
public:
    Letter(char letter, qm::Vec2 position, float fallSpeed);

    int handleEvent(const qm::Event& event) override;

    char getLetter() const { return letter; }

private:
    void caught(Basket& basket);
    void missed();

    char letter;
    bool landed = false; // caught or missed, and gone at the end of this update
};

} // namespace letterfall
