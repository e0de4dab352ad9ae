// Field of view on seeded maps against a slow line-of-sight reference written from the rules alone, with symmetry,
// rooms whose walls show whole and nothing beyond them, and the radius's shape.
#include <quillmote/FieldOfView.hpp>
#include <quillmote/Random.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using qm::FieldOfView;
using qm::GridPoint;

struct Map {
    std::int32_t width;
    std::int32_t height;
    std::vector<bool> walls;

    bool contains(GridPoint cell) const { return cell.x >= 0 && cell.y >= 0 && cell.x < width && cell.y < height; }
    bool blocks(GridPoint cell) const {
        return !contains(cell) || walls[static_cast<std::size_t>(cell.y * width + cell.x)];
    }
    void setWall(GridPoint cell, bool wall) { walls[static_cast<std::size_t>(cell.y * width + cell.x)] = wall; }
    // The predicate as a game hands it over; asking about a cell beyond the grid is a fault of the field of view.
    auto blocksSight() const {
        return [this](GridPoint cell) {
            EXPECT_TRUE(contains(cell)) << "asked about " << cell.x << "," << cell.y;
            return blocks(cell);
        };
    }
};

Map openMap(std::int32_t width, std::int32_t height) {
    return {width, height, std::vector<bool>(static_cast<std::size_t>(width * height), false)};
}

Map seededMap(std::uint64_t seed, std::int32_t width, std::int32_t height, std::int32_t wallPercent) {
    qm::Random random(seed);
    Map map = openMap(width, height);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            map.setWall({x, y}, random.integer(1, 100) <= wallPercent);
        }
    }
    return map;
}

std::vector<GridPoint> cellsOf(const Map& map) {
    std::vector<GridPoint> cells;
    for (std::int32_t y = 0; y < map.height; ++y) {
        for (std::int32_t x = 0; x < map.width; ++x) {
            cells.push_back({x, y});
        }
    }
    return cells;
}

bool withinRadius(GridPoint origin, GridPoint cell, std::int64_t radius) {
    const std::int64_t dx = cell.x - origin.x;
    const std::int64_t dy = cell.y - origin.y;
    return dx * dx + dy * dy <= radius * radius + radius;
}

std::int64_t floorDivide(std::int64_t numerator, std::int64_t divisor) {
    return numerator >= 0 ? numerator / divisor : -((-numerator + divisor - 1) / divisor);
}

// The reference looks out in four quarters; in each, rows are at `depth` from the origin and cells lie at `column`
// along the row. A wall blocks the row's width of its cell; a line is seen past a wall corner unless it also
// touches a wall on its other side.
struct Quarter {
    GridPoint alongDepth;
    GridPoint alongRow;
};
const Quarter Quarters[] = {{{0, -1}, {1, 0}}, {{0, 1}, {1, 0}}, {{1, 0}, {0, 1}}, {{-1, 0}, {0, 1}}};

GridPoint cellAt(GridPoint origin, const Quarter& quarter, std::int64_t depth, std::int64_t column) {
    return {origin.x + static_cast<std::int32_t>(depth * quarter.alongDepth.x + column * quarter.alongRow.x),
            origin.y + static_cast<std::int32_t>(depth * quarter.alongDepth.y + column * quarter.alongRow.y)};
}

// Whether the line from the origin's centre to the centre of the cell at (depth, column) is clear, row by row in
// exact integers: where it crosses row k it lies at column * k / depth, in units of 1 / (2 * depth).
bool lineIsClear(const Map& map, GridPoint origin, const Quarter& quarter, std::int64_t depth, std::int64_t column) {
    bool touchesLowSide = false;
    bool touchesHighSide = false;
    for (std::int64_t k = 1; k < depth; ++k) {
        const std::int64_t across = 2 * column * k;
        const bool onAnEdge = across % depth == 0 && (across / depth) % 2 != 0;
        if (!onAnEdge) {
            const std::int64_t cell = floorDivide(across + depth, 2 * depth);
            if (map.blocks(cellAt(origin, quarter, k, cell))) {
                return false;
            }
            continue;
        }
        const std::int64_t low = floorDivide(across / depth, 2);
        touchesLowSide = touchesLowSide || map.blocks(cellAt(origin, quarter, k, low));
        touchesHighSide = touchesHighSide || map.blocks(cellAt(origin, quarter, k, low + 1));
        if (touchesLowSide && touchesHighSide) {
            return false;
        }
    }
    return true;
}

bool floorSeenByReference(const Map& map, GridPoint origin, GridPoint cell) {
    for (const Quarter& quarter : Quarters) {
        const std::int64_t depth =
            (cell.x - origin.x) * quarter.alongDepth.x + (cell.y - origin.y) * quarter.alongDepth.y;
        const std::int64_t column = (cell.x - origin.x) * quarter.alongRow.x + (cell.y - origin.y) * quarter.alongRow.y;
        if (depth >= 1 && std::abs(column) <= depth && lineIsClear(map, origin, quarter, depth, column)) {
            return true;
        }
    }
    return false;
}

struct Fraction {
    std::int64_t numerator;
    std::int64_t denominator; // positive
};
bool operator<(Fraction a, Fraction b) {
    return a.numerator * b.denominator < b.numerator * a.denominator;
}
bool operator==(Fraction a, Fraction b) {
    return a.numerator * b.denominator == b.numerator * a.denominator;
}

// A wall is seen when some line through the inside of its row's width reaches it clear. Lines between two
// neighbouring slopes at which anything changes (a cell's edge at some row) all meet the same cells, so one line
// in each gap stands for them all, and such a line never touches an edge.
std::vector<Fraction> linesInEveryGap(std::int64_t deepest) {
    std::vector<Fraction> edges{{-1, 1}, {1, 1}};
    for (std::int64_t k = 1; k <= deepest; ++k) {
        for (std::int64_t column = -k; column < k; ++column) {
            edges.push_back({2 * column + 1, 2 * k});
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<Fraction> lines;
    for (std::size_t i = 1; i < edges.size(); ++i) {
        const Fraction a = edges[i - 1];
        const Fraction b = edges[i];
        lines.push_back({a.numerator * b.denominator + b.numerator * a.denominator, 2 * a.denominator * b.denominator});
    }
    return lines;
}

std::vector<bool> wallsSeenByReference(const Map& map, GridPoint origin, std::int64_t radius) {
    std::vector<bool> seen(map.walls.size(), false);
    const std::int64_t deepest = std::min<std::int64_t>(radius, std::max(map.width, map.height));
    for (const Quarter& quarter : Quarters) {
        for (const Fraction line : linesInEveryGap(deepest)) {
            for (std::int64_t k = 1; k <= deepest; ++k) {
                const std::int64_t column =
                    floorDivide(2 * line.numerator * k + line.denominator, 2 * line.denominator);
                const GridPoint cell = cellAt(origin, quarter, k, column);
                if (map.blocks(cell)) {
                    if (map.contains(cell) && withinRadius(origin, cell, radius)) {
                        seen[static_cast<std::size_t>(cell.y * map.width + cell.x)] = true;
                    }
                    break;
                }
            }
        }
    }
    return seen;
}

std::string picture(const Map& map, const FieldOfView& view, GridPoint origin) {
    std::string text;
    for (const GridPoint cell : cellsOf(map)) {
        const char shown = map.blocks(cell) ? '#' : '.';
        text += cell == origin ? '@' : view.isVisible(cell) ? shown : ' ';
        text += cell.x + 1 == map.width ? "\n" : "";
    }
    return text;
}

TEST(FieldOfView, SeesWhatTheLineOfSightReferenceSeesOnSeededMaps) {
    struct Case {
        std::uint64_t seed;
        std::int32_t wallPercent;
        std::int32_t radius;
    };
    const std::vector<Case> cases{{1u, 10, 100}, {2u, 25, 100}, {3u, 40, 100}, {4u, 25, 6}, {5u, 15, 9}, {6u, 30, 1}};
    for (const Case& c : cases) {
        const Map map = seededMap(c.seed, 23, 17, c.wallPercent);
        FieldOfView view(map.width, map.height);
        for (const GridPoint origin : cellsOf(map)) {
            if (map.blocks(origin) || (origin.x + origin.y) % 3 != 0) {
                continue;
            }
            view.compute(origin, c.radius, map.blocksSight());
            const std::vector<bool> walls = wallsSeenByReference(map, origin, c.radius);
            for (const GridPoint cell : cellsOf(map)) {
                const bool expected =
                    cell == origin || (map.blocks(cell) ? walls[static_cast<std::size_t>(cell.y * map.width + cell.x)]
                                                        : withinRadius(origin, cell, c.radius) &&
                                                              floorSeenByReference(map, origin, cell));
                ASSERT_EQ(view.isVisible(cell), expected) << "seed " << c.seed << ", from " << origin.x << ","
                                                          << origin.y << ", cell " << cell.x << "," << cell.y << "\n"
                                                          << picture(map, view, origin);
            }
        }
    }
}

TEST(FieldOfView, FloorCellsSeeEachOther) {
    for (const std::uint64_t seed : {7u, 8u, 9u}) {
        const Map map = seededMap(seed, 21, 15, 30);
        std::vector<FieldOfView> views(map.walls.size(), FieldOfView(map.width, map.height));
        for (const GridPoint cell : cellsOf(map)) {
            views[static_cast<std::size_t>(cell.y * map.width + cell.x)].compute(cell, 8, map.blocksSight());
        }
        for (const GridPoint a : cellsOf(map)) {
            for (const GridPoint b : cellsOf(map)) {
                if (map.blocks(a) || map.blocks(b)) {
                    continue;
                }
                ASSERT_EQ(views[static_cast<std::size_t>(a.y * map.width + a.x)].isVisible(b),
                          views[static_cast<std::size_t>(b.y * map.width + b.x)].isVisible(a))
                    << "seed " << seed << ": " << a.x << "," << a.y << " and " << b.x << "," << b.y;
            }
        }
    }
}

// A room with walls around it, in a seeded clutter of walls outside: from anywhere in the room every wall around it
// shows and nothing beyond them.
TEST(FieldOfView, ShowsTheWallsAroundARoomAndNothingBeyond) {
    Map map = seededMap(10u, 30, 20, 35);
    const GridPoint corner{6, 4};
    const GridPoint far{21, 13};
    const auto inRoom = [&](GridPoint cell) {
        return cell.x > corner.x && cell.x < far.x && cell.y > corner.y && cell.y < far.y;
    };
    const auto onRoomWall = [&](GridPoint cell) {
        return !inRoom(cell) && cell.x >= corner.x && cell.x <= far.x && cell.y >= corner.y && cell.y <= far.y;
    };
    for (const GridPoint cell : cellsOf(map)) {
        if (inRoom(cell) || onRoomWall(cell)) {
            map.setWall(cell, onRoomWall(cell));
        }
    }
    FieldOfView view(map.width, map.height);
    for (const GridPoint origin : cellsOf(map)) {
        if (!inRoom(origin)) {
            continue;
        }
        view.compute(origin, 50, map.blocksSight());
        for (const GridPoint cell : cellsOf(map)) {
            ASSERT_EQ(view.isVisible(cell), inRoom(cell) || onRoomWall(cell))
                << "from " << origin.x << "," << origin.y << ", cell " << cell.x << "," << cell.y << "\n"
                << picture(map, view, origin);
        }
    }
}

// Radius 4 reaches (4, 2), 4.47 away, within 4.5, but not (4, 3), 5 away.
TEST(FieldOfView, SeesADiscOfTheRadiusOnAnOpenMap) {
    const Map map = openMap(11, 11);
    FieldOfView view(map.width, map.height);
    view.compute({5, 5}, 4, map.blocksSight());
    EXPECT_EQ(picture(map, view, {5, 5}), "           \n"
                                          "   .....   \n"
                                          "  .......  \n"
                                          " ......... \n"
                                          " ......... \n"
                                          " ....@.... \n"
                                          " ......... \n"
                                          " ......... \n"
                                          "  .......  \n"
                                          "   .....   \n"
                                          "           \n");
}

TEST(FieldOfView, SeesFromTheGridsEdgesAndNothingFromOutside) {
    const Map map = openMap(9, 7);
    FieldOfView view(map.width, map.height);
    for (const GridPoint origin : {GridPoint{0, 0}, GridPoint{8, 6}, GridPoint{0, 6}, GridPoint{4, 0}}) {
        view.compute(origin, 100, map.blocksSight());
        for (const GridPoint cell : cellsOf(map)) {
            ASSERT_TRUE(view.isVisible(cell)) << "from " << origin.x << "," << origin.y;
        }
        EXPECT_FALSE(view.isVisible({-1, origin.y}));
        EXPECT_FALSE(view.isVisible({origin.x, map.height}));
    }
    view.compute({-1, 3}, 100, map.blocksSight());
    for (const GridPoint cell : cellsOf(map)) {
        ASSERT_FALSE(view.isVisible(cell));
    }
    view.compute({4, 3}, -5, map.blocksSight());
    EXPECT_TRUE(view.isVisible({4, 3}));
    EXPECT_FALSE(view.isVisible({4, 2})) << "a negative radius sees only the origin";
}

} // namespace
