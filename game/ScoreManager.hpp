// Holds the numbers the game is played for: points, the number of the next wave, and hit points.
#pragma once

#include <quillmote/Manager.hpp>

#include <cstdint>

namespace qm {

extern const char* const PointsCaption;
extern const char* const WaveCaption;
extern const char* const HitPointsCaption;

class ScoreManager : public Manager {
public:
    static ScoreManager& instance();

    // Points back to 0 and the wave to 1; hit points are left as they are.
    int start() override;

    std::int32_t getPoints() const { return points; }
    // Stores the points and announces the difference to the "Points" display.
    void setPoints(std::int32_t newPoints);

    std::int32_t getWave() const { return wave; }
    void setWave(std::int32_t newWave) { wave = newWave; }
    std::int32_t getHitPoints() const { return hitPoints; }
    void setHitPoints(std::int32_t newHitPoints) { hitPoints = newHitPoints; }

private:
    ScoreManager() = default;

    std::int32_t points = 0;
    std::int32_t wave = 1;
    std::int32_t hitPoints = 100;
};

} // namespace qm
