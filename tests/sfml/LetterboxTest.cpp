// The picture's place in a window of any size, and the picture pixel under a window pixel; no window needed.
#include "Letterbox.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

// Checks how a 1024 x 768 picture is fitted into a window, in both directions. The first test
// turns a box into text with placeOf and compares it with a table of window sizes; the other two
// go back from window positions to picture pixels, one expecting no answer over a bar, the other
// the closest edge. The boxes are built from plain numbers and share no state, so the tests can
// run in any order.
std::string placeOf(const qm::Letterbox& box) {
    return std::to_string(box.left()) + "," + std::to_string(box.top()) + " " + std::to_string(box.width()) + "x" +
           std::to_string(box.height());
}

TEST(Letterbox, ThePictureFitsWithItsAspectKeptAndIsCentred) {
    const struct {
        int windowWidth, windowHeight;
        const char* place;
        bool oneToOne, wholePixels;
    } cases[] = {
        {1024, 768, "0,0 1024x768", true, true},
        {2048, 1536, "0,0 2048x1536", false, true},
        {800, 600, "0,0 800x600", false, false},
        {1280, 1024, "0,32 1280x960", false, false},   // a 5 : 4 screen: bars above and below
        {1920, 1080, "240,0 1440x1080", false, false}, // 16 : 9: bars left and right
        {1200, 600, "200,0 800x600", false, false},
        {1025, 768, "0,0 1024x768", false, true}, // one column over: the odd pixel is a bar on the right
        {3000, 1536, "476,0 2048x1536", false, true},
        {1024, 769, "0,0 1024x768", false, true},
        {333, 777, "0,263 333x250", false, false}, // 249.75 rounds to 250; the odd pixel goes below
        {1, 1, "0,0 1x1", false, false},
        {0, 0, "0,0 1x1", false, false}, // no window side counts as under one pixel
        {-5, 300, "0,149 1x1", false, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(std::to_string(entry.windowWidth) + "x" + std::to_string(entry.windowHeight));
        // The tighter side sets the scale: 1280 x 1024 is limited by its width, so the height is
        // 1280 * 768 / 1024 = 960 and the 64 rows left over split into 32 above and 32 below.
        const qm::Letterbox box(entry.windowWidth, entry.windowHeight, 1024, 768);
        EXPECT_EQ(placeOf(box), entry.place);
        // One to one needs the window itself to be the picture's size: 1025 x 768 still shows 1024
        // x 768 but expects false here, and true for whole pixels.
        EXPECT_EQ(box.isOneToOne(), entry.oneToOne);
        EXPECT_EQ(box.scalesByWholePixels(), entry.wholePixels);
    }
}

std::string pixelAt(const qm::Letterbox& box, float x, float y) {
    const std::optional<qm::Vec2> at = box.pictureAt({x, y});
    if (!at) {
        return "bar";
    }
    // The cast drops the fraction, so a position of 640.7 inside the picture reads as pixel 640.
    return std::to_string(static_cast<int>(at->x)) + "," + std::to_string(static_cast<int>(at->y));
}

TEST(Letterbox, AWindowPixelShowsThePicturePixelScaledBackOrABar) {
    const qm::Letterbox same(1024, 768, 1024, 768);
    const qm::Letterbox wide(1200, 600, 1024, 768); // 0.78125 a picture pixel, from x 200
    const qm::Letterbox twice(2048, 1536, 1024, 768);
    const qm::Letterbox tall(1280, 1024, 1024, 768); // 1.25 a picture pixel, from y 32
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    const struct {
        // A reference, so the boxes above must be declared before the table and outlive it.
        const qm::Letterbox& box;
        float x, y;
        const char* expected;
    } cases[] = {
        {same, 0, 0, "0,0"},           {same, 640, 96, "640,96"},    {same, 1023, 767, "1023,767"},
        {same, 1024, 5, "bar"},        {same, -1, 5, "bar"},         {same, 640.7f, 96.2f, "640,96"},
        {wide, 200, 0, "0,0"},         {wide, 700, 75, "640,96"},    {wide, 999, 599, "1022,766"},
        {wide, 199, 300, "bar"},       {wide, 1000, 300, "bar"},     {wide, 0, 0, "bar"},
        {wide, 1199, 599, "bar"},      {twice, 1281, 193, "640,96"}, {twice, 2047, 1535, "1023,767"},
        {tall, 800, 152, "640,96"},    {tall, 800, 31, "bar"},       {tall, 800, 992, "bar"},
        {tall, 1279, 991, "1023,767"}, {tall, NaN, 100, "bar"},      {tall, 100, NaN, "bar"},
    };
    for (const auto& entry : cases) {
        // For the wide box, x 999 gives (999 - 200) / 0.78125 = 1022.72, hence column 1022: when
        // shrunk, the last window pixel does not reach picture column 1023.
        EXPECT_EQ(pixelAt(entry.box, entry.x, entry.y), entry.expected) << entry.x << "," << entry.y;
    }
}

TEST(Letterbox, APointerOverTheBarsIsAtThePicturesNearestEdge) {
    const qm::Letterbox wide(1200, 600, 1024, 768);
    const struct {
        float x, y;
        qm::Vec2 expected;
    } cases[] = {
        {700, 75, {640, 96}}, {0, 300, {0, 384}},        {1199, 300, {1022, 384}},
        {-50, -50, {0, 0}},   {5000, 5000, {1022, 766}}, {std::nanf(""), 300, {0, 384}},
    };
    for (const auto& entry : cases) {
        const qm::Vec2 at = wide.nearestPictureAt({entry.x, entry.y});
        // Compared without a cast, so the result must already be whole pixels. Positions past the
        // right bar stop at window column 999, which gives 1022 and not 1023; a NaN x counts as
        // the left edge.
        EXPECT_EQ(at, entry.expected) << entry.x << "," << entry.y << " gave " << at.x << "," << at.y;
    }
}

} // namespace
