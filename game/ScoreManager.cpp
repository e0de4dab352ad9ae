#include "ScoreManager.hpp"

#include <quillmote/Event.hpp>

namespace qm {

const char* const PointsCaption = "Points";
const char* const WaveCaption = "Wave";
const char* const HitPointsCaption = "HP";

ScoreManager& ScoreManager::instance() {
    static ScoreManager manager;
    return manager;
}

int ScoreManager::start() {
    points = 0;
    wave = 1;
    return Manager::start();
}

void ScoreManager::setPoints(std::int32_t newPoints) {
    // Unsigned arithmetic: the difference wraps instead of overflowing, as the display's sum does.
    const std::int32_t difference = qm::wrappingSubtract(newPoints, points);
    points = newPoints;
    EventView view(PointsCaption, difference);
    broadcastEvent(view);
}

} // namespace qm
