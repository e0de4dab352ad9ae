/*
 * Sets up the world for a game in a single call. The start screen passes itself to buildPlayField,
 * which creates the pointer, the buttons, the heads-up values and the path, and then destroys that
 * screen. Afterwards the pointer moves through its own event handler, while the values are made
 * under the caption constants that the view events of the score and wave code carry.
 */
#include "PlayField.hpp"

#include "Button.hpp"
#include "ScoreManager.hpp"
#include "Screens.hpp"
#include <quillmote/DisplayManager.hpp>
#include <quillmote/Event.hpp>
#include <quillmote/ViewObject.hpp>
#include <quillmote/WorldManager.hpp>

namespace {

constexpr float ButtonRow = 20.0f;

void placeButton(Button* button, const char* sprite, std::int32_t layer, qm::Vec2 position) {
    button->assignSprite(sprite);
    button->setLayer(layer);
    button->setPosition(position);
    button->setSolidity(qm::Solidity::Intangible);
}

void addHeadsUpValue(const char* caption, std::int32_t value, qm::ScreenAnchor anchor) {
    auto* view = new qm::ViewObject;
    view->setCaption(caption);
    view->setValue(value);
    view->setAnchor(anchor);
    view->setColor(qm::Color::Yellow);
    view->setBordered(true);
}

} // namespace

void buildPlayField(GameStart* start) {
    const qm::BoundingBox bounds = qm::WorldManager::instance().getBounds();
    const qm::DisplayManager& display = qm::DisplayManager::instance();

    auto* reticle = new Reticle;
    reticle->setType("Reticle");
    reticle->setSolidity(qm::Solidity::Intangible);
    // The player's only pointer, so nothing on the field may hide it.
    reticle->setLayer(qm::WorldManager::HighestLayer);
    // Integer halves keep the pointer on a whole cell: a width of 81 starts it at column 40, not
    // 40.5.
    reticle->setPosition({static_cast<float>(qm::truncateToInt(bounds.width) / 2),
                          static_cast<float>(qm::truncateToInt(bounds.height) / 2)});

    placeButton(new MouseTrapButton, "mouse-trap-button", 3, {10.0f, ButtonRow});
    placeButton(new GlueTrapButton, "glue-trap-button", 2, {28.0f, ButtonRow});
    placeButton(new MouseRepellentButton, "mouse-repellent-button", 2, {47.0f, ButtonRow});
    // Counted from the right edge, so this button stays ten cells from it on a display of another
    // width.
    placeButton(new SendWaveButton, "send-wave-button", 3, {static_cast<float>(display.cellsWide() - 10), ButtonRow});

    addHeadsUpValue(qm::PointsCaption, 0, qm::ScreenAnchor::BottomRight);
    addHeadsUpValue(qm::WaveCaption, 0, qm::ScreenAnchor::BottomLeft);
    addHeadsUpValue(qm::HitPointsCaption, 100, qm::ScreenAnchor::BottomCenter);
    // The display adds up differences, so its view must exist before the points change: from the 0
    // set at start this announces 100, and the view goes from 0 to 100.
    qm::ScoreManager::instance().setPoints(100);

    auto* path = new Path;
    path->assignSprite("path");
    path->setSolidity(qm::Solidity::Intangible);
    path->setLayer(0);
    path->setPosition({static_cast<float>(display.cellsWide() / 2), static_cast<float>(display.cellsHigh() / 2 - 3)});

    start->destroy();
}

int Reticle::draw() {
    return qm::DisplayManager::instance().drawGlyph(getPosition(), '+', qm::Color::Red);
}

int Reticle::handleEvent(const qm::Event& event) {
    const qm::EventMouse* mouse = qm::asMouseEvent(event);
    if (!mouse || mouse->action != qm::MouseAction::Moved) {
        return 0;
    }
    setPosition(mouse->cell);
    return 1;
}
