// The shipped font in the engine's cells: every printable glyph, drawn bold at the glyph size, must keep all its
// ink inside its own cell's background, or a neighbour's background drawn later paints part of it away.
#include "DisplayFixture.hpp"
#include "ScratchDirectory.hpp"
#include "ScreenCapture.hpp"
#include "SfmlWindowProbe.hpp"
#include <quillmote/WorldManager.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr char FirstPrintable = '!';
constexpr int PrintableCount = 94; // '!' to '~'
// Glyphs three cells apart, so each one's eight neighbours belong to it alone.
constexpr int Spacing = 3;
constexpr int GlyphsPerRow = 25;
// A cell's pixel origin is fractional: 12.8 px per column repeats every five columns.
constexpr int ColumnPhases = 5;

struct Cell {
    int column;
    int row;
};

Cell cellOf(int glyph, int phase) {
    return {1 + Spacing * (glyph % GlyphsPerRow) + phase, 1 + Spacing * (glyph / GlyphsPerRow)};
}

// The pixels of a cell and its eight neighbours' backgrounds.
PixelRect neighbourhood(const qm::DisplayManager& display, Cell cell) {
    const PixelRect first = cellBackgroundPixels(display, cell.column - 1, cell.row - 1);
    const PixelRect last = cellBackgroundPixels(display, cell.column + 1, cell.row + 1);
    return {first.left, first.top, last.right, last.bottom};
}

int countChanged(const ScreenCapture& before, const ScreenCapture& after, const PixelRect& wanted) {
    const PixelRect area = before.onScreen(wanted);
    int changed = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const qm::Rgba a = before.at(x, y);
            const qm::Rgba b = after.at(x, y);
            changed += a.r != b.r || a.g != b.g || a.b != b.b ? 1 : 0;
        }
    }
    return changed;
}

TEST(ShippedFont, EveryPrintableGlyphStaysWholeBesideItsNeighbours) {
    qm::DisplayManager& display = startTestDisplay();
    ASSERT_TRUE(display.isStarted()) << "the font was not found beside the binary";
    qm::WorldManager::instance().setViewport({{0.0f, 0.0f}, 80.0f, 24.0f});
    display.presentFrame();

    for (int phase = 0; phase < ColumnPhases; ++phase) {
        for (int glyph = 0; glyph < PrintableCount; ++glyph) {
            const Cell cell = cellOf(glyph, phase);
            display.drawGlyph({static_cast<float>(cell.column), static_cast<float>(cell.row)},
                              static_cast<char>(FirstPrintable + glyph), qm::Color::White);
        }
        const ScreenCapture alone(display);
        for (int glyph = 0; glyph < PrintableCount; ++glyph) {
            const Cell cell = cellOf(glyph, phase);
            for (int row = cell.row - 1; row <= cell.row + 1; ++row) {
                for (int column = cell.column - 1; column <= cell.column + 1; ++column) {
                    if (row != cell.row || column != cell.column) {
                        display.drawGlyph({static_cast<float>(column), static_cast<float>(row)}, ' ', qm::Color::White);
                    }
                }
            }
        }
        const ScreenCapture besideNeighbours(display);

        std::string clipped;
        for (int glyph = 0; glyph < PrintableCount; ++glyph) {
            const Cell cell = cellOf(glyph, phase);
            const char character = static_cast<char>(FirstPrintable + glyph);
            ASSERT_GT(alone.countNonBlack(cellBackgroundPixels(display, cell.column, cell.row)), 0)
                << "no ink for '" << character << "'";
            if (countChanged(alone, besideNeighbours, neighbourhood(display, cell)) > 0) {
                clipped += character;
            }
        }
        EXPECT_EQ(clipped, "") << "glyphs losing ink to a neighbour at column phase " << phase;
        display.presentFrame();
    }
}

// A font file cut short may still pass as a font, with no ink in its glyphs: every cell would show a dot. It counts
// as no font, like a file that is no font at all or no file; nothing of the name holds the program up.
TEST(FontFile, OnlyAWholeFontInARegularFileOpens) {
    startTestDisplay();
    qm::SfmlWindow* window = qm::openSfmlWindow();
    ASSERT_NE(window, nullptr);
    const qm::SfmlWindowProbe probe(*window);
    const std::string shipped = std::filesystem::absolute(std::string(QM_RUNTIME_DIR) + "/qm-font.ttf").string();
    std::ifstream in(shipped, std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(whole.size(), 10'000u);

    ScratchDirectory scratch;
    const struct {
        const char* name;
        std::string bytes;
    } broken[] = {
        {"half.ttf", whole.substr(0, whole.size() / 2)},
        {"three-quarters.ttf", whole.substr(0, whole.size() * 3 / 4)},
        {"head.ttf", whole.substr(0, 4096)},
        {"empty.ttf", ""},
        {"text.ttf", "2\n3\n1\n6\nwhite\n~@>\n-@>\n"},
    };
    for (const auto& file : broken) {
        std::ofstream(file.name, std::ios::binary) << file.bytes;
        EXPECT_FALSE(window->openFont(file.name)) << file.name;
        EXPECT_EQ(probe.font(), nullptr) << file.name;
    }
    std::filesystem::create_directory("folder.ttf");
    EXPECT_FALSE(window->openFont("folder.ttf"));
    EXPECT_FALSE(window->openFont("missing.ttf"));
#ifndef _WIN32
    ASSERT_EQ(mkfifo("pipe.ttf", 0600), 0);
    alarm(20); // a font read that waits on the pipe ends the test as failed instead of hanging it
    EXPECT_FALSE(window->openFont("pipe.ttf"));
    alarm(0);
#endif

    EXPECT_TRUE(window->openFont(shipped));
    EXPECT_NE(probe.font(), nullptr);
}

} // namespace
