// FrameRecord: the cell a glyph at a float position lands in, and that a position without a cell marks none.
#include "FrameRecord.hpp"
#include "AwkwardFloats.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qm::Vec2;

constexpr int NoCell = -1;

struct Landing {
    Vec2 position;
    int column;
    int row;
};

// The record's text with a '#' in the landing's cell, if it has one.
std::string expectedText(const Landing& landing) {
    std::string text;
    for (int row = 0; row < qm::FrameRecord::Rows; ++row) {
        std::string line(qm::FrameRecord::Columns, ' ');
        if (row == landing.row) {
            line[static_cast<std::size_t>(landing.column)] = '#';
        }
        text += line + '\n';
    }
    return text;
}

TEST(FrameRecord, AGlyphLandsInTheNearestCellOrInNone) {
    std::vector<Landing> cases = {
        {{0.0f, 0.0f}, 0, 0},
        {{40.4f, 11.6f}, 40, 12},
        {{-0.5f, 0.0f}, 0, 0}, // rounds up into the first column
        {{-0.51f, 0.0f}, NoCell, NoCell},
        {{79.49f, 23.49f}, 79, 23}, // the last cell
        {{79.5f, 0.0f}, NoCell, NoCell},
        {{0.0f, 23.5f}, NoCell, NoCell},
    };
    for (const float value : awkward::Floats) {
        cases.push_back({{value, 0.0f}, NoCell, NoCell});
        cases.push_back({{0.0f, value}, NoCell, NoCell});
        cases.push_back({{value, value}, NoCell, NoCell});
    }
    for (const Landing& landing : cases) {
        SCOPED_TRACE(std::to_string(landing.position.x) + ", " + std::to_string(landing.position.y));
        qm::FrameRecord frame;
        frame.record(landing.position, '#', qm::Color::Green);
        EXPECT_EQ(frame.text(), expectedText(landing));
        if (landing.column != NoCell) {
            EXPECT_TRUE(frame.at(landing.column, landing.row).drawn);
            EXPECT_EQ(frame.at(landing.column, landing.row).color, qm::Color::Green);
        }
        EXPECT_EQ(frame.glyphs().size(), 1u) << "every glyph keeps its place in the drawing order";
    }
}

} // namespace
