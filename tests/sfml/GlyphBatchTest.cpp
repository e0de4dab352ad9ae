// The display's batched glyph drawing against the plain two draws per glyph: whole frames compared pixel for pixel
// (random full screens, overlapping glyphs at fractional positions, the real play field with mice and traps, the
// screens, view objects, text over sprites), the window holding the batched glyphs whenever it is used directly, and
// sequences of frames drawn only where they changed, every picture shown against its glyphs drawn from black.
#include "AwkwardFloats.hpp"
#include "DisplayFixture.hpp"
#include "GameFixture.hpp"
#include "GameOver.hpp"
#include "PlayFieldScene.hpp"
#include "ReferenceRenderer.hpp"
#include "ScreenCapture.hpp"
#include "Screens.hpp"
#include "SfmlTestCompat.hpp"
#include "SfmlWindowProbe.hpp"
#include "Trap.hpp"
#include <quillmote/Utf8.hpp>
#include <quillmote/ViewObject.hpp>

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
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
        qm::SfmlWindowProbe(*qm::openSfmlWindow()).keepPicturesAsOpened();
        display.presentFrame();
        GameFixture::TearDown();
    }

    // Draws a frame through the display, then the glyphs it recorded through the reference, and expects the two
    // pictures to agree in every pixel of the window.
    void expectSamePicture(const std::string& layout, const std::function<void()>& drawFrame) {
        SCOPED_TRACE(layout);
        drawFrame();
        const ScreenCapture batched(display);
        const std::vector<qm::Canvas::Glyph> glyphs(display.canvas().glyphs().begin(), display.canvas().glyphs().end());
        display.presentFrame();
        const ScreenCapture plain = referencePicture(glyphs);

        ASSERT_GE(plain.countNonBlack({0, 0, plain.width(), plain.height()}), MinimumLitPixels);
        expectSamePixels(batched, plain);
    }

    // The glyphs drawn the plain way into a window cleared to black.
    ScreenCapture referencePicture(const std::vector<qm::Canvas::Glyph>& glyphs) {
        reference.redraw(glyphs);
        const ScreenCapture plain(display);
        display.presentFrame();
        return plain;
    }

    static void expectSamePixels(const ScreenCapture& batched, const ScreenCapture& plain) {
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

// Colours of any 24 bits and code points beyond ASCII (box drawing, blocks, Greek, and some the font lacks) draw as
// the plain way draws them.
TEST_F(BatchedDrawingTest, AnyColourAndAnyCodePoint) {
    RandomGlyphs random(24);
    const std::u32string codePoints =
        U"\u2500\u2502\u250C\u2510\u2554\u2550\u2588\u2591\u2593\u03B1\u03C0\u00E9\u263A\u6F22\uFFFD";
    expectSamePicture("a full screen", [&] {
        for (int row = 0; row < 24; ++row) {
            for (int column = 0; column < 80; ++column) {
                const auto channel = [&] { return static_cast<std::uint8_t>(random.integer(0, 255)); };
                const char32_t character =
                    codePoints[static_cast<std::size_t>(random.integer(0, static_cast<int>(codePoints.size()) - 1))];
                display.drawGlyph({static_cast<float>(column), static_cast<float>(row)}, character,
                                  qm::Rgb{channel(), channel(), channel()});
            }
        }
    });
}

using Glyphs = std::vector<qm::Canvas::Glyph>;

// Screens whose glyphs overlap, sit between cells and reach past the window's edges, in four kinds.
Glyphs randomScreen(RandomGlyphs& random, int kind) {
    Glyphs glyphs;
    const auto add = [&](Vec2 position) {
        glyphs.push_back({position, qm::codePointOf(random.printable()), random.color()});
    };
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
                    glyphs.push_back({{column + static_cast<float>(x), row + static_cast<float>(y)},
                                      qm::codePointOf(random.printable()),
                                      color});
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
                for (const qm::Canvas::Glyph& glyph : glyphs) {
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
        for (const qm::Canvas::Glyph& glyph : glyphs) {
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
    displayWindow()->draw(cover);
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

// Frames shown one after another, each drawn only where it changed: every picture shown must be the one its glyphs
// give drawn from black, whatever the frames before it were.
// Paints the window blue from that row down, behind the display's back.
void paintBlueBelow(sf::RenderWindow& window, float top) {
    sf::RectangleShape cover({1024.0f, 768.0f - top});
    cover.setPosition({0.0f, top});
    cover.setFillColor(sf::Color(0, 0, 255, 255));
    window.draw(cover);
}

bool isBlue(qm::Rgba pixel) {
    return pixel.r == 0 && pixel.g == 0 && pixel.b == 255;
}

class FrameSequenceTest : public BatchedDrawingTest {
protected:
    // Draws `frameCount` frames through the display as the game does, keeping each picture shown and the glyphs it
    // drew; then draws each frame's glyphs from black with the reference and expects the same picture.
    void expectEveryFrameAsFromBlack(const std::string& sequence, int frameCount,
                                     const std::function<void(int)>& drawFrame) {
        std::vector<Glyphs> drawn;
        std::vector<ScreenCapture> shown;
        for (int frame = 0; frame < frameCount; ++frame) {
            drawFrame(frame);
            drawn.emplace_back(display.canvas().glyphs().begin(), display.canvas().glyphs().end());
            shown.push_back(ScreenCapture::ofFrameShown(display));
        }
        int litFrames = 0;
        for (int frame = 0; frame < frameCount; ++frame) {
            SCOPED_TRACE(sequence + ", frame " + std::to_string(frame));
            const ScreenCapture plain = referencePicture(drawn[static_cast<std::size_t>(frame)]);
            litFrames += plain.countNonBlack({0, 0, plain.width(), plain.height()}) >= MinimumLitPixels ? 1 : 0;
            expectSamePixels(shown[static_cast<std::size_t>(frame)], plain);
        }
        EXPECT_GE(litFrames, frameCount / 2) << sequence << ": most frames must show something";
    }

    void drawGlyphs(const Glyphs& glyphs) {
        for (const qm::Canvas::Glyph& glyph : glyphs) {
            display.drawGlyph(glyph.position, glyph.character, glyph.color);
        }
    }

    // Removes every object, as leaving a screen does.
    void emptyWorld() {
        const qm::ObjectGroup all = world.listObjects();
        for (std::int32_t i = 0; i < all.size(); ++i) {
            world.queueDeletion(all[i]);
        }
        world.update();
    }
};

TEST_F(FrameSequenceTest, StillScreensAndScreensSwitching) {
    // Each stage sets up a screen that then stays for a few frames.
    const std::vector<std::function<void()>> stages{
        [] { new GameStart; },
        [this] {
            emptyWorld();
            new Instructions;
        },
        [this] {
            emptyWorld();
            buildPlayFieldScene();
        },
        [] { new GameOver; },
        [this] {
            emptyWorld();
            new GameStart;
        },
    };
    constexpr int FramesPerStage = 3;
    expectEveryFrameAsFromBlack("title, instructions, play field, game over, title",
                                static_cast<int>(stages.size()) * FramesPerStage, [&](int frame) {
                                    if (frame % FramesPerStage == 0) {
                                        stages[static_cast<std::size_t>(frame / FramesPerStage)]();
                                    }
                                    world.draw();
                                });
}

TEST_F(FrameSequenceTest, OneGlyphChangedAtATime) {
    RandomGlyphs random(4711);
    Glyphs screen;
    for (int row = 0; row < 24; ++row) {
        for (int column = 0; column < 80; ++column) {
            screen.push_back({{static_cast<float>(column), static_cast<float>(row)},
                              qm::codePointOf(random.printable()),
                              static_cast<Color>(random.integer(1, 7))});
        }
    }
    // Each frame changes the one before it in one glyph, somewhere in the draw order.
    const std::vector<std::function<void(qm::Canvas::Glyph&)>> changes{
        [](qm::Canvas::Glyph& glyph) { glyph.character = glyph.character == 'M' ? 'W' : 'M'; },
        [](qm::Canvas::Glyph& glyph) { glyph.color = glyph.color == Color::Red ? Color::Blue : Color::Red; },
        [](qm::Canvas::Glyph& glyph) { glyph.position.x += 0.25f; },
        [](qm::Canvas::Glyph& glyph) { glyph.position.y -= 0.075f; },
        [](qm::Canvas::Glyph& glyph) { glyph.character = ' '; },
        [](qm::Canvas::Glyph& glyph) { glyph.position.x = -0.6f; }, // now partly past the left edge
    };
    expectEveryFrameAsFromBlack("a full screen, one glyph changed a frame", 14, [&](int frame) {
        if (frame > 0 && frame % 7 != 0) { // every seventh frame the same as the one before it
            const auto changed = static_cast<std::size_t>(random.integer(0, static_cast<int>(screen.size()) - 1));
            changes[static_cast<std::size_t>(frame) % changes.size()](screen[changed]);
        }
        drawGlyphs(screen);
    });
}

TEST_F(FrameSequenceTest, MiceWalkingAcrossThePathPastActingTraps) {
    buildPlayFieldScene();
    qm::EventMouse pointer = mouseEvent(qm::MouseAction::Moved, {333.0f, 517.0f});
    world.broadcastEvent(pointer);
    sendMiceAlongPath(12, 27);
    placeTrap<MouseTrap>({20.0f, 3.0f}, "mouse-trap", 0);
    placeTrap<GlueTrap>({40.0f, 9.0f}, "glue-trap", 0);
    placeTrap<MouseRepellent>({66.0f, 14.0f}, "mouse-repellent", 0);
    expectEveryFrameAsFromBlack("mice walking, traps acting", 24, [&](int frame) {
        runSteps(1 + frame % 3);
        world.draw();
    });
}

TEST_F(FrameSequenceTest, OverlappingGlyphsAppearAndDisappear) {
    RandomGlyphs random(90210);
    for (int kind = 0; kind < 4; ++kind) {
        const Glyphs base = randomScreen(random, kind);
        Glyphs overlay = randomScreen(random, 1);
        overlay.resize(60);
        const auto middle = static_cast<std::ptrdiff_t>(base.size() / 2);
        Glyphs amidBase = base;
        amidBase.insert(amidBase.begin() + middle, overlay.begin(), overlay.end());
        Glyphs overBase = base;
        overBase.insert(overBase.end(), overlay.begin(), overlay.end());
        const std::vector<const Glyphs*> frames{&base, &amidBase, &base, &overBase, &overBase, &amidBase, &base};
        expectEveryFrameAsFromBlack("screens of kind " + std::to_string(kind) + " with glyphs over them",
                                    static_cast<int>(frames.size()),
                                    [&](int frame) { drawGlyphs(*frames[static_cast<std::size_t>(frame)]); });
    }
}

// Layers piled over one another, as game-over pictures pile up: most glyphs hide under later ones, and only those
// that show are drawn. A layer of each kind, in turn:
Glyphs pileLayer(RandomGlyphs& random, int kind) {
    Glyphs glyphs;
    const auto block = [&](Vec2 corner, int width, int height, bool anyByte) {
        const auto color = static_cast<Color>(random.integer(1, 7));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                glyphs.push_back({{corner.x + static_cast<float>(x), corner.y + static_cast<float>(y)},
                                  anyByte ? qm::codePointOf(random.anyByte()) : qm::codePointOf(random.printable()),
                                  color});
            }
        }
    };
    const auto wholeCell = [&](int left, int top, int right, int bottom) {
        return Vec2{static_cast<float>(random.integer(left, right)), static_cast<float>(random.integer(top, bottom))};
    };
    switch (kind) {
    case 0: // a picture over the same picture at the same place
        block({8.0f, 7.0f}, 65, 11, false);
        break;
    case 1: // pictures at whole cells overlapping one another in part, some reaching past the grid
        for (int picture = 0; picture < 12; ++picture) {
            block(wholeCell(-4, -2, 78, 23), random.integer(1, 20), random.integer(1, 8), random.integer(0, 3) == 0);
        }
        break;
    case 2: // glyphs between cells, their ink reaching into neighbours, some then covered by whole cells on one side
        for (int i = 0; i < 200; ++i) {
            const Vec2 cell = wholeCell(0, 0, 79, 23);
            const float down = random.integer(0, 1) == 0 ? 0.0f : random.between(-0.5f, 0.5f);
            const Vec2 between{cell.x + 0.5f, cell.y + down};
            glyphs.push_back({between, qm::codePointOf(random.printable()), random.color()});
            if (random.integer(0, 1) == 0) {
                glyphs.push_back({cell, qm::codePointOf(random.printable()), random.color()});
            }
        }
        break;
    default: // glyphs at fractional and off-grid positions, beside the grid's edges and past them
        for (int i = 0; i < 200; ++i) {
            const float across =
                random.integer(0, 2) == 0 ? random.between(-1.5f, 81.0f) : static_cast<float>(random.integer(-1, 80));
            const float down =
                random.integer(0, 2) == 0 ? random.between(-1.5f, 25.0f) : static_cast<float>(random.integer(-1, 24));
            glyphs.push_back({{across, down}, qm::codePointOf(random.printable()), random.color()});
        }
    }
    return glyphs;
}

// Each frame adds a layer over the pile, now and then the oldest layer goes, and every fifth frame is the one before.
TEST_F(FrameSequenceTest, PilesOfGlyphsShowTheirTopsExactly) {
    RandomGlyphs random(31337);
    std::vector<Glyphs> layers{randomScreen(random, 2)};
    expectEveryFrameAsFromBlack("layers piled at whole cells, between them and off the grid", 24, [&](int frame) {
        if (frame % 5 != 4) {
            layers.push_back(pileLayer(random, frame % 4));
            if (frame % 3 == 2) {
                layers.erase(layers.begin());
            }
        }
        for (const Glyphs& layer : layers) {
            drawGlyphs(layer);
        }
    });
}

TEST_F(FrameSequenceTest, GameOverPicturesPilingOverMice) {
    buildPlayFieldScene();
    sendMiceAlongPath(12, 27);
    expectEveryFrameAsFromBlack("game-over pictures piling over the play field", 12, [&](int frame) {
        if (frame % 2 == 0) {
            new GameOver;
        }
        runSteps(2);
        world.draw();
    });
}

// The back buffer painted over behind the display's back before a frame, as a window system that hands back another
// buffer would. The window system's word is taken as it is given: without one, or with a buffer it calls undefined,
// the frame is drawn whole and shows exactly; one it calls the frame before draws nothing again.
TEST_F(FrameSequenceTest, TheBackBufferIsWhatTheWindowSystemSaysItIs) {
    sf::RenderWindow& window = *displayWindow();
    qm::SfmlWindowProbe probe(*qm::openSfmlWindow());
    new GameStart;
    const PixelRect everywhere{0, 0, 1024, 768};
    const auto showTitlePaintedOver = [&] {
        world.draw();
        display.presentFrame();
        paintBlueBelow(window, 0.0f);
        world.draw();
        return ScreenCapture::ofFrameShown(display);
    };
    world.draw();
    const Glyphs title(display.canvas().glyphs().begin(), display.canvas().glyphs().end());
    display.presentFrame();
    const ScreenCapture plain = referencePicture(title);
    ASSERT_GE(plain.countNonBlack(everywhere), MinimumLitPixels);

    probe.tellBackBufferAge({});
    expectSamePixels(showTitlePaintedOver(), plain);
    probe.tellBackBufferAge([] { return 0u; });
    expectSamePixels(showTitlePaintedOver(), plain);
    probe.tellBackBufferAge([] { return 1u; });
    EXPECT_GT(showTitlePaintedOver().countWhere(everywhere, isBlue), 1024 * 700)
        << "a frame the same as the one the window system says it holds draws nothing again";
}

// Keeping a frame costs memory by the glyph that shows: one where more than 64 glyphs a cell on average show is drawn
// whole every time instead. Glyphs a pixel apart, each to the right of or below the ones before, each leave a pixel
// shown; a pile at one place shows its last glyph only, and is kept however deep.
TEST_F(FrameSequenceTest, AFrameThatShowsTooManyGlyphsIsDrawnWholeEveryTime) {
    constexpr std::size_t DeepestKept = 64 * 80 * 24;
    constexpr int PixelsAcross = 1000;
    sf::RenderWindow& window = *displayWindow();
    qm::SfmlWindowProbe(*qm::openSfmlWindow()).tellBackBufferAge([] { return 1u; });
    display.presentFrame();
    const PixelRect everywhere{0, 0, 1024, 768};
    const auto blueLeftWhenShownAgain = [&](std::size_t glyphs, bool piled) {
        const auto drawFrame = [&] {
            for (std::size_t glyph = 0; glyph < glyphs; ++glyph) {
                const auto across = static_cast<float>(2 + static_cast<int>(glyph) % PixelsAcross);
                const auto down = static_cast<float>(static_cast<int>(glyph) / PixelsAcross);
                display.drawGlyph(piled ? Vec2{1.5f, 1.0f} : Vec2{across / 12.8f, down / 32.0f}, '#', Color::Green);
            }
        };
        drawFrame();
        display.presentFrame();
        paintBlueBelow(window, 0.0f);
        drawFrame();
        return ScreenCapture::ofFrameShown(display).countWhere(everywhere, isBlue);
    };

    EXPECT_GT(blueLeftWhenShownAgain(DeepestKept / 2, false), 1024 * 700) << "kept: the same frame draws nothing";
    EXPECT_EQ(blueLeftWhenShownAgain(DeepestKept * 2, false), 0) << "not kept: drawn whole";
    EXPECT_GT(blueLeftWhenShownAgain(DeepestKept * 4, true), 1024 * 700) << "one glyph shows: kept";
}

// A window system that swaps two buffers hands back the one shown the frame before last, and says so: only what changed
// since that frame is drawn again. Here the buffer is put back behind the display's back: once as it was, once with a
// band painted over where neither frame changed. The two frames before are drawn whole.
TEST_F(FrameSequenceTest, ABackBufferHoldingTheFrameBeforeLast) {
    sf::RenderWindow& window = *displayWindow();
    unsigned toldAge = 0;
    qm::SfmlWindowProbe(*qm::openSfmlWindow()).tellBackBufferAge([&toldAge] { return toldAge; });
    display.presentFrame();
    RandomGlyphs random(1234);
    Glyphs screen = randomScreen(random, 3);
    // The changes keep to the upper half, far above the band.
    const auto nextFrame = [&] {
        for (qm::Canvas::Glyph& glyph : screen) {
            if (glyph.position.y < 12.0f && random.integer(0, 20) == 0) {
                glyph.character = glyph.character == '#' ? '%' : '#';
            }
        }
        drawGlyphs(screen);
    };
    qm::SfmlWindowProbe shownWindow(*qm::openSfmlWindow());
    const auto showKeeping = [&](sf::Image& kept) {
        shownWindow.watchFramesShown(
            [&kept](const sf::RenderWindow& drawn) { kept = qm::sfml::copyBackBuffer(drawn); });
        display.presentFrame();
        shownWindow.watchFramesShown(nullptr);
    };
    const auto putBack = [&window](const sf::Image& picture) {
        sf::Texture texture;
        ASSERT_TRUE(texture.loadFromImage(picture));
        window.draw(sf::Sprite(texture), sf::RenderStates(sf::BlendNone));
    };
    const PixelRect band{0, 710, 1024, 760};
    const auto isBlue = [](qm::Rgba pixel) { return pixel.r == 0 && pixel.g == 0 && pixel.b == 255; };

    for (const bool paintedOver : {false, true}) {
        SCOPED_TRACE(paintedOver ? "a band painted over" : "as it was");
        sf::Image beforeLast;
        sf::Image last;
        toldAge = 0;
        drawGlyphs(screen);
        showKeeping(beforeLast);
        nextFrame();
        showKeeping(last);
        if (paintedOver) {
            for (unsigned y = static_cast<unsigned>(band.top); y < static_cast<unsigned>(band.bottom); ++y) {
                for (unsigned x = 0; x < 1024; ++x) {
                    qm::sfml::setPixel(beforeLast, x, y, sf::Color(0, 0, 255, qm::sfml::pixelOf(beforeLast, x, y).a));
                }
            }
        }
        putBack(beforeLast);
        toldAge = 2;
        nextFrame();
        const Glyphs drawn(display.canvas().glyphs().begin(), display.canvas().glyphs().end());
        const ScreenCapture shown = ScreenCapture::ofFrameShown(display);
        const ScreenCapture plain = referencePicture(drawn);
        if (paintedOver) {
            EXPECT_EQ(shown.countWhere(band, isBlue), 1024 * (band.bottom - band.top)) << "nothing there drawn again";
        } else {
            ASSERT_GE(plain.countNonBlack({0, 0, plain.width(), plain.height()}), MinimumLitPixels);
            expectSamePixels(shown, plain);
        }
    }
}

} // namespace
