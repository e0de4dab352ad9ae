// The display's batched glyph drawing against the plain two draws per glyph: whole frames compared pixel for pixel
// (random full screens, overlapping glyphs at fractional positions, the real play field with mice and traps, the
// screens, view objects, text over sprites), and the window holding the batched glyphs whenever it is used directly.
#include "AwkwardFloats.hpp"
#include "DisplayFixture.hpp"
#include "GameFixture.hpp"
#include "GameOver.hpp"
#include "PlayFieldScene.hpp"
#include "ReferenceRenderer.hpp"
#include "ScreenCapture.hpp"
#include "Screens.hpp"
#include "Trap.hpp"
#include "ViewObject.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using qm::Color;
using qm::Vec2;

constexpr qm::BoundingBox Screen{{0.0f, 0.0f}, 80.0f, 24.0f};
// Two blank pictures always agree: a compared frame must show at least this much.
constexpr int MinimumLitPixels = 200;

class RandomGlyphs {
public:
    explicit RandomGlyphs(unsigned seed) : engine(seed) {}

    char printable() { return static_cast<char>(integer(' ', '~')); }
    // Any char value: whitespace, control characters and bytes above ASCII too.
    char anyByte() { return static_cast<char>(integer(-128, 127)); }
    Color color() { return static_cast<Color>(integer(0, 7)); }
    int integer(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); }
    float between(float low, float high) { return std::uniform_real_distribution<float>(low, high)(engine); }

private:
    std::mt19937 engine;
};

class BatchedDrawingTest : public GameFixture {
protected:
    BatchedDrawingTest() {
        world.setViewport(Screen);
        display.presentFrame();
    }
    void TearDown() override {
        world.setViewport(Screen);
        display.presentFrame();
        GameFixture::TearDown();
    }

    // Draws a frame through the display, then the glyphs it recorded through the reference, and expects the two
    // pictures to agree in every pixel of the window.
    void expectSamePicture(const std::string& layout, const std::function<void()>& drawFrame) {
        SCOPED_TRACE(layout);
        drawFrame();
        const ScreenCapture batched(display);
        const std::vector<qm::FrameRecord::Glyph> glyphs = display.currentFrame().glyphs();
        display.presentFrame();
        reference.redraw(glyphs);
        const ScreenCapture plain(display);
        display.presentFrame();

        ASSERT_GE(plain.countNonBlack({0, 0, plain.width(), plain.height()}), MinimumLitPixels);
        const PixelDifference difference = batched.differenceFrom(plain);
        EXPECT_EQ(difference.count, 0) << "the first at (" << difference.x << ", " << difference.y << "): batched "
                                       << rgbText(difference.here) << ", reference " << rgbText(difference.there);
    }

    static std::string rgbText(qm::Rgba rgba) {
        return std::to_string(rgba.r) + "," + std::to_string(rgba.g) + "," + std::to_string(rgba.b);
    }

    qm::DisplayManager& display = startTestDisplay();
    ReferenceRenderer reference{display};
};

TEST_F(BatchedDrawingTest, FullScreensOfRandomGlyphs) {
    RandomGlyphs random(1920);
    for (int screen = 0; screen < 4; ++screen) {
        expectSamePicture("row by row, screen " + std::to_string(screen), [&] {
            for (int row = 0; row < 24; ++row) {
                for (int column = 0; column < 80; ++column) {
                    display.drawGlyph({static_cast<float>(column), static_cast<float>(row)}, random.printable(),
                                      random.color());
                }
            }
        });
    }
    expectSamePicture("column by column: every glyph a run of its own", [&] {
        for (int column = 0; column < 80; ++column) {
            for (int row = 0; row < 24; ++row) {
                display.drawGlyph({static_cast<float>(column), static_cast<float>(row)}, random.printable(),
                                  random.color());
            }
        }
    });
    expectSamePicture("centred texts", [&] {
        for (int row = 0; row < 24; ++row) {
            std::string text;
            for (int length = random.integer(1, 80); length > 0; --length) {
                text += random.printable();
            }
            display.drawText({40.0f, static_cast<float>(row)}, text, random.color());
        }
    });
}

TEST_F(BatchedDrawingTest, MouseWalksAndEveryCharValue) {
    RandomGlyphs random(33);
    expectSamePicture("runs at quarter columns and walking heights, over one another", [&] {
        for (int i = 0; i < 400; ++i) {
            const float column = static_cast<float>(random.integer(-8, 320)) * 0.25f;
            float row = 2.0f;
            for (int steps = random.integer(0, 300); steps > 0; --steps) {
                row += 0.075f; // how a mouse walks down, rounding included
            }
            const Color color = random.color();
            for (int length = random.integer(1, 10), cell = 0; cell < length; ++cell) {
                const char character = random.printable();
                display.drawGlyph({column + static_cast<float>(cell), row}, character, color);
            }
        }
    });
    expectSamePicture("every char value: whitespace, control characters and bytes above ASCII", [&] {
        for (int i = 0; i < 1500; ++i) {
            const Vec2 cell{random.between(0.0f, 79.0f), static_cast<float>(random.integer(0, 23))};
            const char character = random.anyByte();
            display.drawGlyph(cell, character, random.color());
        }
    });
}

using Glyphs = std::vector<qm::FrameRecord::Glyph>;

// Screens whose glyphs overlap, sit between cells and reach past the window's edges, in four kinds.
Glyphs randomScreen(RandomGlyphs& random, int kind) {
    Glyphs glyphs;
    const auto add = [&](Vec2 position) { glyphs.push_back({position, random.printable(), random.color()}); };
    switch (kind) {
    case 0: // rows of glyphs over one another, each row at its own height
        for (int row = 0; row < 24; ++row) {
            const float height = static_cast<float>(row) + random.between(-0.5f, 0.5f);
            for (int i = 0; i < 80; ++i) {
                add({random.between(-1.5f, 80.5f), height});
            }
        }
        break;
    case 1: // single glyphs anywhere
        for (int i = 0; i < 2000; ++i) {
            const float column = random.between(-1.5f, 80.5f);
            add({column, random.between(-1.5f, 24.5f)});
        }
        break;
    case 2: { // the whole grid moved by a fraction of a cell each way
        const float across = random.between(-1.0f, 1.0f);
        const float down = random.between(-0.5f, 0.5f);
        for (int row = 0; row < 24; ++row) {
            for (int column = 0; column < 81; ++column) {
                add({static_cast<float>(column) + across, static_cast<float>(row) + down});
            }
        }
        break;
    }
    default: // sprite-sized blocks of one colour at quarter columns and twentieths of a row
        for (int block = 0; block < 300; ++block) {
            const float column = static_cast<float>(random.integer(-8, 320)) * 0.25f;
            const float row = static_cast<float>(random.integer(-20, 480)) * 0.05f;
            const int width = random.integer(1, 8);
            const int height = random.integer(1, 4);
            const auto color = static_cast<Color>(random.integer(1, 7));
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    glyphs.push_back(
                        {{column + static_cast<float>(x), row + static_cast<float>(y)}, random.printable(), color});
                }
            }
        }
    }
    return glyphs;
}

TEST_F(BatchedDrawingTest, RandomScreensOfFourKinds) {
    // The first 40, and later ones that caught an earlier batching drawing a glyph past a window edge together
    // with others, or a background whose edge fell on a pixel's centre.
    const std::set<int> laterOnes{85, 136, 180, 365};
    RandomGlyphs random(777);
    for (int screen = 0; screen <= *laterOnes.rbegin(); ++screen) {
        const Glyphs glyphs = randomScreen(random, screen % 4);
        if (screen < 40 || laterOnes.count(screen) > 0) {
            expectSamePicture("screen " + std::to_string(screen) + " of kind " + std::to_string(screen % 4), [&] {
                for (const qm::FrameRecord::Glyph& glyph : glyphs) {
                    display.drawGlyph(glyph.position, glyph.character, glyph.color);
                }
            });
        }
    }
}

// Glyphs that cannot land in the window, far out or at no finite place, change no pixel of the frame they are drawn
// in, wherever they come among its runs: at the height of the run being queued or at a height of their own.
TEST_F(BatchedDrawingTest, GlyphsWithoutACellChangeNoPixel) {
    RandomGlyphs random(2024);
    const Glyphs glyphs = randomScreen(random, 0);
    const auto drawScreen = [&](bool amongAwkwardOnes) {
        std::size_t next = 0;
        for (const qm::FrameRecord::Glyph& glyph : glyphs) {
            display.drawGlyph(glyph.position, glyph.character, glyph.color);
            if (amongAwkwardOnes) {
                const float value = awkward::Floats[next++ % std::size(awkward::Floats)];
                display.drawGlyph({value, glyph.position.y}, 'W', Color::White);
                display.drawGlyph({glyph.position.x, value}, 'W', Color::White);
            }
        }
    };
    drawScreen(false);
    const ScreenCapture alone(display);
    display.presentFrame();
    drawScreen(true);
    const ScreenCapture amongThem(display);
    display.presentFrame();

    ASSERT_GE(alone.countNonBlack({0, 0, alone.width(), alone.height()}), MinimumLitPixels);
    const PixelDifference difference = amongThem.differenceFrom(alone);
    EXPECT_EQ(difference.count, 0) << "the first at (" << difference.x << ", " << difference.y << ")";
}

// A trap dropped where it lies, with the reach its button gives.
template <typename Kind> void placeTrap(Vec2 at, const char* sprite, int cooldown) {
    auto* trap = new Kind;
    trap->setType("Trap");
    trap->assignSprite(sprite);
    trap->setLayer(2);
    trap->setPosition(at);
    trap->setCooldownLength(cooldown);
    trap->setCooldownSteps(cooldown);
    trap->setRadius(100);
    trap->setEffectDuration(10);
}

TEST_F(BatchedDrawingTest, ThePlayFieldWithMiceAndTraps) {
    buildPlayFieldScene();
    qm::EventMouse pointer = mouseEvent(qm::MouseAction::Moved, {333.0f, 517.0f}); // the reticle between cells
    world.broadcastEvent(pointer);
    sendMiceAlongPath(50, 27);
    expectSamePicture("50 mice along the path", [&] { world.draw(); });

    // Armed at once beside the path: the frames that follow show their range crosses over mice and path.
    placeTrap<MouseTrap>({20.0f, 3.0f}, "mouse-trap", 0);
    placeTrap<GlueTrap>({40.0f, 9.0f}, "glue-trap", 0);
    placeTrap<MouseRepellent>({66.0f, 14.0f}, "mouse-repellent", 0);
    for (int frame = 1; frame <= 4; ++frame) {
        runSteps(3);
        expectSamePicture("traps at work, frame " + std::to_string(frame), [&] { world.draw(); });
    }
}

TEST_F(BatchedDrawingTest, ScreensViewObjectsAndTextOverSprites) {
    auto* title = new GameStart;
    expectSamePicture("title screen", [&] { world.draw(); });
    world.queueDeletion(title);
    world.update();

    auto* instructions = new Instructions;
    expectSamePicture("instructions", [&] { world.draw(); });
    world.queueDeletion(instructions);
    world.update();

    buildPlayFieldScene();
    sendMiceAlongPath(20, 20);
    expectSamePicture("text over the path and the mice", [&] {
        world.draw();
        display.drawText({40.0f, 6.0f}, "Text drawn over the sprites", Color::Cyan);
        display.drawText({40.5f, 13.25f}, "and between their cells", Color::Magenta);
    });
    new GameOver;
    expectSamePicture("game over over the play field", [&] { world.draw(); });

    for (int anchor = 0; anchor <= 8; ++anchor) {
        auto* view = new qm::ViewObject;
        view->setCaption("View " + std::to_string(anchor));
        view->setValue(anchor * 111);
        view->setColor(static_cast<Color>(1 + anchor % 7));
        view->setBordered(anchor % 2 == 0);
        view->setAnchor(static_cast<qm::ScreenAnchor>(anchor));
    }
    world.setViewport({{2.5f, 1.25f}, 80.0f, 24.0f});
    expectSamePicture("view objects over everything, the viewport moved by fractions of a cell", [&] { world.draw(); });
}

TEST_F(BatchedDrawingTest, WhatIsDrawnStraightIntoTheWindowComesAfterTheGlyphs) {
    display.drawText({40.0f, 12.0f}, "under the cover", Color::White);
    sf::RectangleShape cover({1024.0f, 768.0f});
    cover.setFillColor(sf::Color(0, 0, 255, 255));
    display.renderWindow()->draw(cover);
    display.drawGlyph({2.0f, 2.0f}, '#', Color::Red);

    const ScreenCapture screen(display);
    const PixelRect glyphCell = cellBackgroundPixels(display, 2, 2);
    const PixelRect everywhere{0, 0, screen.width(), screen.height()};
    const int cellArea = (glyphCell.right - glyphCell.left) * (glyphCell.bottom - glyphCell.top);
    const auto isBlue = [](qm::Rgba pixel) { return pixel.r == 0 && pixel.g == 0 && pixel.b == 255; };
    EXPECT_EQ(screen.countWhere(glyphCell, isBlue), 0);
    EXPECT_EQ(screen.countWhere(everywhere, isBlue), screen.width() * screen.height() - cellArea)
        << "every pixel outside the last glyph's cell shows the cover";
    EXPECT_GT(screen.countExactly(glyphCell, qm::rgbaOf(Color::Red)), 0) << "the glyph after the cover shows";
}

} // namespace
