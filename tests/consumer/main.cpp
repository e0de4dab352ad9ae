// A one-object game: a star drifts right across the screen until a key is pressed.
#include "QuillmoteHeaders.hpp"

namespace {

class Drifter : public qm::Object {
public:
    Drifter() {
        setType("drifter");
        setPosition({1.0f, 12.0f});
        setVelocity({0.5f, 0.0f});
    }

    int handleEvent(const qm::Event& event) override {
        if (qm::asKeyboardEvent(event)) {
            qm::GameManager::instance().setGameOver(true);
            return 1;
        }
        return 0;
    }

    int draw() override { return qm::DisplayManager::instance().drawGlyph(getPosition(), '*', qm::Color::Yellow); }
};

} // namespace

int main() {
    qm::GameManager& game = qm::GameManager::instance();
    if (game.start() != 0) {
        game.shutdown();
        return 1;
    }
    new Drifter; // the world owns it
    game.run();
    game.shutdown();
    return 0;
}
