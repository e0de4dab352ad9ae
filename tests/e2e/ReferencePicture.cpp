// Shows expected pictures in the engine's real window, one after another, for the end-to-end scripts to capture and
// compare with the game's screen: sprite files centred on the screen, or the heads-up line with given numbers.
// Each argument is one picture, "sprite=FILE" or "hud=POINTS,WAVE,HP"; a key press moves on to the next.
#include <quillmote/DisplayManager.hpp>
#include <quillmote/Event.hpp>
#include <quillmote/GameManager.hpp>
#include <quillmote/ResourceManager.hpp>
#include <quillmote/ViewObject.hpp>
#include <quillmote/WorldManager.hpp>
#include <quillmote/WindowSystems.hpp>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Gives up when nobody presses a key: 30 s of frames.
constexpr int StepLimit = 900;
// Frames drawn with a picture before it is announced, so a capture never sees the previous one.
constexpr int SettleSteps = 3;

bool showSprite(const std::string& file, std::vector<qm::Object*>& shown) {
    if (qm::ResourceManager::instance().loadSpriteFile(file, file) != 0) {
        return false;
    }
    auto* picture = new qm::Object;
    picture->assignSprite(file);
    const qm::DisplayManager& display = qm::DisplayManager::instance();
    picture->setPosition({static_cast<float>(display.cellsWide() / 2), static_cast<float>(display.cellsHigh() / 2)});
    shown.push_back(picture);
    return true;
}

void showHeadsUpValue(const char* caption, int value, qm::ScreenAnchor anchor, std::vector<qm::Object*>& shown) {
    auto* view = new qm::ViewObject;
    view->setCaption(caption);
    view->setValue(value);
    view->setAnchor(anchor);
    view->setColor(qm::Color::Yellow);
    shown.push_back(view);
}

// The game's heads-up line: waves sent at the left, hit points in the middle, points at the right.
bool showHeadsUp(const std::string& numbers, std::vector<qm::Object*>& shown) {
    int points = 0;
    int wave = 0;
    int hitPoints = 0;
    if (std::sscanf(numbers.c_str(), "%d,%d,%d", &points, &wave, &hitPoints) != 3) {
        return false;
    }
    showHeadsUpValue("Wave", wave, qm::ScreenAnchor::BottomLeft, shown);
    showHeadsUpValue("HP", hitPoints, qm::ScreenAnchor::BottomCenter, shown);
    showHeadsUpValue("Points", points, qm::ScreenAnchor::BottomRight, shown);
    return true;
}

class Slideshow : public qm::Object {
public:
    explicit Slideshow(std::vector<std::string> pictureNames) : pictures(std::move(pictureNames)) {
        setSolidity(qm::Solidity::Intangible);
    }

    int handleEvent(const qm::Event& event) override {
        if (qm::asStepEvent(event)) {
            step();
        } else if (qm::asKeyboardEvent(event)) {
            showNext();
        }
        return 0;
    }

    bool failed = false;
    bool finished = false;

private:
    void step() {
        if (++steps >= StepLimit) {
            failed = true;
            qm::GameManager::instance().setGameOver(true);
            return;
        }
        if (current < 0) {
            showNext();
        } else if (++stepsShown == SettleSteps) {
            std::printf("showing %d\n", current + 1);
            std::fflush(stdout);
        }
    }

    void showNext() {
        for (qm::Object* object : shown) {
            qm::WorldManager::instance().queueDeletion(object);
        }
        shown.clear();
        stepsShown = 0;
        if (++current >= static_cast<int>(pictures.size())) {
            finished = true;
            qm::GameManager::instance().setGameOver(true);
            return;
        }
        if (!show(pictures[static_cast<std::size_t>(current)])) {
            std::printf("unknown picture %s\n", pictures[static_cast<std::size_t>(current)].c_str());
            failed = true;
            qm::GameManager::instance().setGameOver(true);
        }
    }

    bool show(const std::string& picture) {
        const std::string sprite = "sprite=";
        const std::string hud = "hud=";
        if (picture.compare(0, sprite.size(), sprite) == 0) {
            return showSprite(picture.substr(sprite.size()), shown);
        }
        return picture.compare(0, hud.size(), hud) == 0 && showHeadsUp(picture.substr(hud.size()), shown);
    }

    std::vector<std::string> pictures;
    std::vector<qm::Object*> shown;
    int current = -1;
    int steps = 0;
    int stepsShown = 0;
};

} // namespace

int main(int argc, char** argv) {
    qm::useWindowSystems();
    qm::GameManager& game = qm::GameManager::instance();
    if (game.start() != 0) {
        return 1;
    }
    auto* slideshow = new Slideshow(std::vector<std::string>(argv + 1, argv + argc)); // owned by the world
    game.run();
    const bool succeeded = slideshow->finished && !slideshow->failed;
    game.shutdown();
    return succeeded ? 0 : 2;
}
