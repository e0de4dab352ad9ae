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

    char getLetter() const { return letter; }

protected:
    void onCollision(const EventCollision& collision) override;
    void onOut() override;

private:
    void caught(Basket& basket);
    void missed();

    char letter;
    bool landed = false; // caught or missed, and gone at the end of this update
};

} // namespace letterfall
