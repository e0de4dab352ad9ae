// Sprite files as the loader reads them, good and broken, and the sprite table that keeps them by label.
#include "ScratchDirectory.hpp"
#include <quillmote/LogManager.hpp>
#include <quillmote/ResourceManager.hpp>
#include <quillmote/Utf8.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#ifdef __linux__
#include <fcntl.h>
#include <future>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using qm::Color;
using qm::ResourceManager;
using qm::Sprite;

const std::string Fixtures = QM_FIXTURES_DIR;

std::string fixture(const std::string& name) {
    return Fixtures + "/" + name;
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// next line loads it. An older file of that name is replaced, which lets a loop reuse one name.
// Binary mode keeps "\r\n" and stray bytes as given. The tests pass relative names, so they make a
// ScratchDirectory first.
void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
}

// Reads from the stream's buffer, not through the stream, so white space is kept and an
// end-of-file or fail flag left by parseSprite does not hide what remains.
std::string restOf(std::istream& in) {
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string readFile(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    return restOf(file);
}

// Turns each frame's code points back into UTF-8, so the tables below can compare with plain byte
// strings. A sprite without frames gives an empty list, which is not the same as a list of empty
// texts.
std::vector<std::string> frameTexts(const Sprite& sprite) {
    std::vector<std::string> texts;
    for (std::int32_t i = 0; i < sprite.getFrameCount(); ++i) {
        texts.push_back(qm::encodeUtf8(sprite.frameAt(i).text));
    }
    return texts;
}

class ResourceManagerTest : public ::testing::Test {
protected:
    // The manager is one shared instance, so each test starts it and shuts it down again. Tests
    // that expect an exact sprite count rely on beginning with an empty table.
    void SetUp() override { resources.start(); }
    void TearDown() override { resources.shutdown(); }

    // Loads one file under a fresh label and returns a copy of its sprite (an empty one if it went missing).
    Sprite load(const std::string& fileName) {
        // The table size makes the label: "sprite0" for the first load of a test, then "sprite1".
        // It has to be new, because findSprite returns the first sprite of a label and a reused
        // one would give back an older sprite.
        const std::string label = "sprite" + std::to_string(resources.getSpriteCount());
        EXPECT_EQ(resources.loadSpriteFile(fileName, label), 0) << fileName;
        const Sprite* sprite = resources.findSprite(label);
        // These checks are EXPECT, not ASSERT, because ASSERT can only be used in a function that
        // returns void. The code therefore goes on after a failure, and the next line must handle
        // null itself.
        EXPECT_NE(sprite, nullptr) << fileName;
        return sprite ? *sprite : Sprite(0);
    }

    ResourceManager& resources = ResourceManager::instance();
};

TEST_F(ResourceManagerTest, ReadsTheTwoFrameExampleAndFindsItByLabel) {
    ASSERT_EQ(resources.loadSpriteFile(fixture("two-frames-red.txt"), "example"), 0);
    const Sprite* sprite = resources.findSprite("example");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getLabel(), "example");
    EXPECT_EQ(sprite->getFrameCapacity(), 2);
    EXPECT_EQ(sprite->getWidth(), 3);
    EXPECT_EQ(sprite->getHeight(), 2);
    EXPECT_EQ(sprite->getSlowdown(), 4);
    EXPECT_EQ(sprite->getColor(), Color::Red);
    EXPECT_EQ(frameTexts(*sprite), (std::vector<std::string>{"abcdef", "ghijkl"}));
    EXPECT_EQ(sprite->frameAt(1).width, 3);
    EXPECT_EQ(sprite->frameAt(1).height, 2);
}

TEST_F(ResourceManagerTest, CrLfLineEndsReadLikeLineFeeds) {
    const Sprite plain = load(fixture("two-frames-red.txt"));
    const Sprite crlf = load(fixture("two-frames-red-crlf.txt"));
    // Checked against Red itself and not only against the plain file: a carriage return left on
    // the line would make it "red\r", which matches no word and falls back to White.
    EXPECT_EQ(crlf.getColor(), Color::Red);
    EXPECT_EQ(crlf.getSlowdown(), plain.getSlowdown());
    EXPECT_EQ(frameTexts(crlf), frameTexts(plain));
}

TEST_F(ResourceManagerTest, TheColourLineMustMatchAWordExactly) {
    // White is the fallback for a line that matches nothing, so a near miss such as "Blue" or "red
    // " shows up as White. One carriage return belongs to the line end: "red\r\n" is Red, but
    // "red\r\r\n" leaves "red\r" and is White. A last line without a line end still counts.
    const struct {
        std::string line5; // with its line end
        Color color;
    } cases[] = {
        {"black\n", Color::Black},    {"red\n", Color::Red},       {"green\n", Color::Green},
        {"yellow\n", Color::Yellow},  {"blue\n", Color::Blue},     {"magenta\n", Color::Magenta},
        {"cyan\n", Color::Cyan},      {"white\n", Color::White},   {"Blue\n", Color::White},
        {"\n", Color::White},         {"red \n", Color::White},    {" red\n", Color::White},
        {"red\r\n", Color::Red},      {"red", Color::Red},         {"red\r\r\n", Color::White},
        {"magentas\n", Color::White}, {"cyanide\n", Color::White}, {"", Color::White},
    };
    ScratchDirectory scratch;
    for (const auto& c : cases) {
        // The header lines are frame count, width, height, slowdown and colour, in that order.
        // With zero frames no art has to follow, and the colour is still read.
        writeFile("sprite.txt", "0\n0\n0\n1\n" + c.line5);
        EXPECT_EQ(load("sprite.txt").getColor(), c.color) << '"' << c.line5 << '"';
    }
}

TEST_F(ResourceManagerTest, HeaderNumbersReadLikeAtoiButSaturate) {
    // Leading white space and one sign are accepted, then digits up to the first other character:
    // "3-4" gives 3, while "- 5" gives 0 because no digit follows the sign. Saturation goes by
    // value and not by length, so 42 behind a long run of zeros stays 42, and 2147483648, one past
    // INT_MAX, becomes INT_MAX.
    const struct {
        std::string line4;
        std::int32_t slowdown;
    } cases[] = {
        {"5 frames", 5},
        {"five", 0},
        {"", 0},
        {"  7", 7},
        {"\t\v\f 12", 12},
        {"+3", 3},
        {"-4", -4},
        {"- 5", 0},
        {"3-4", 3},
        {"0000000000000000000000000000000000000000042", 42},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999999999999", INT_MIN},
        {"12\r", 12},
    };
    ScratchDirectory scratch;
    for (const auto& c : cases) {
        // The number under test stands on the slowdown line because slowdown is kept as read,
        // negative or huge. A width, height or frame count out of range would be replaced by 0 and
        // hide the parsed value.
        writeFile("sprite.txt", "0\n0\n0\n" + c.line4 + "\nred\n");
        EXPECT_EQ(load("sprite.txt").getSlowdown(), c.slowdown) << '"' << c.line4 << '"';
    }
}

TEST_F(ResourceManagerTest, AWordAfterANumberIsIgnoredAndAWordAloneReadsZero) {
    const Sprite sprite = load(fixture("header-words.txt"));
    EXPECT_EQ(sprite.getFrameCount(), 1);
    EXPECT_EQ(sprite.getWidth(), 5);
    EXPECT_EQ(sprite.getHeight(), 1);
    EXPECT_EQ(sprite.getSlowdown(), 0);
    EXPECT_EQ(sprite.getColor(), Color::Yellow);
    EXPECT_EQ(frameTexts(sprite), std::vector<std::string>{"hello"});
}

// Broken files never fail the load: each gives a sprite, bounded by what the file holds and by the size limits.
TEST_F(ResourceManagerTest, BadFilesLoadAsSpritesWithoutCrashingOrOverreading) {
    // A frame count or side out of range clears the frames and both sides together, yet slowdown
    // and colour keep what their lines say. Zero is not out of range: zero-frames.txt keeps its 3
    // by 1 size, and truncated-header.txt keeps width 2 and three empty frames although its height
    // reads 0.
    const struct {
        std::string file;
        std::int32_t width;
        std::int32_t height;
        std::int32_t slowdown;
        Color color;
        // Texts as UTF-8 bytes. The binary-junk.bin text is given a length of 9 because it begins
        // with a NUL, which would otherwise end it at once. Those 9 bytes are 7 characters, the
        // last a three-byte replacement character, so they fit the 4 by 2 cells.
        std::vector<std::string> frames;
    } cases[] = {
        {"no-such-file.txt", 0, 0, 0, Color::White, {}},
        {"", 0, 0, 0, Color::White, {}}, // the fixtures folder itself
        {"empty.txt", 0, 0, 0, Color::White, {}},
        {"zero-frames.txt", 3, 1, 1, Color::Cyan, {}},
        {"truncated-header.txt", 2, 0, 0, Color::White, {"", "", ""}},
        {"truncated-mid-frame.txt", 3, 2, 1, Color::Magenta, {"abcd", ""}},
        {"long-and-short-lines.txt", 3, 2, 1, Color::Blue, {"abcdef", "xyz"}},
        {"negative-frames.txt", 0, 0, 1, Color::Red, {}},
        {"negative-height.txt", 0, 0, 1, Color::Red, {}},
        {"huge-width.txt", 0, 0, 1, Color::Red, {}},
        {"too-many-frames.txt", 0, 0, 1, Color::Red, {}},
        {"binary-junk.bin", 4, 2, 0, Color::White, {std::string("\0\1\2\3\4\r\xEF\xBF\xBD", 9)}}, // 0x80: not UTF-8
    };
    for (const auto& c : cases) {
        const Sprite sprite = load(fixture(c.file));
        EXPECT_EQ(sprite.getWidth(), c.width) << c.file;
        EXPECT_EQ(sprite.getHeight(), c.height) << c.file;
        EXPECT_EQ(sprite.getSlowdown(), c.slowdown) << c.file;
        EXPECT_EQ(sprite.getColor(), c.color) << c.file;
        EXPECT_EQ(frameTexts(sprite), c.frames) << c.file;
    }
}

TEST_F(ResourceManagerTest, FrameCountAndSidesUpToTheLimitAreAccepted) {
    ScratchDirectory scratch;
    // The header alone decides how many frames there are: no art follows, and the sprite still
    // gets all 1024 of them.
    writeFile("frames.txt", "1024\n1\n1\n1\nred\n");
    EXPECT_EQ(load("frames.txt").getFrameCount(), ResourceManager::MaxSpriteFrames);

    // A line longer than the width is not cut at the width. The bound is the cells of the whole
    // frame, here 1024 times 1024, so all 2000 characters of this single line are kept.
    writeFile("sides.txt", "1\n1024\n1024\n1\nred\n" + std::string(2000, 'x') + "\n");
    const Sprite sides = load("sides.txt");
    EXPECT_EQ(sides.getWidth(), ResourceManager::MaxSpriteSide);
    EXPECT_EQ(sides.getHeight(), ResourceManager::MaxSpriteSide);
    EXPECT_EQ(sides.frameAt(0).text, std::u32string(2000, U'x'));
}

TEST_F(ResourceManagerTest, AFrameKeepsNoMoreCharactersThanItHasCells) {
    ScratchDirectory scratch;
    // Three by two gives six cells. The first line fills them with "abcdef", so "gh" is dropped
    // and "xyz" finds no room.
    writeFile("sprite.txt", "1\n3\n2\n1\nred\nabcdefgh\nxyz\n");
    EXPECT_EQ(load("sprite.txt").frameAt(0).text, U"abcdef");
}

TEST_F(ResourceManagerTest, AHugeNumberSaturatesAndTheLinesAfterItStillCount) {
    ScratchDirectory scratch;
    // The width is a number of 4,001 digits. The whole header comes to 4,014 characters, which
    // stays below the 4,096 where the over-long header further down is cut off, so the colour line
    // is still reached.
    writeFile("sprite.txt", "1\n2" + std::string(4'000, '7') + "\n1\n1\ngreen\nab\n");
    const Sprite sprite = load("sprite.txt");
    EXPECT_EQ(sprite.getWidth(), 0); // saturated, then refused
    EXPECT_EQ(sprite.getColor(), Color::Green);
}

// A file is read no further than the largest sprite its header allows, however big it is: each of these 2 GiB
// files (sparse, so the test writes next to nothing) is one endless line of NULs after its header.
TEST_F(ResourceManagerTest, AHugeFileLoadsAtOnce) {
    // The shift is done in uintmax_t because 2 << 30 does not fit a 32-bit int.
    constexpr std::uintmax_t TwoGiB = std::uintmax_t{2} << 30;
    // NUL is a valid character, so it fills cells like a letter. A 3 by 1 frame takes three NULs;
    // a 3 by 2 frame takes "abc" and then three NULs from the endless second line. With no header
    // at all, the first line holds no digit, so the frame count is 0.
    const struct {
        std::string header;
        std::int32_t frames;
        std::string frameText;
    } cases[] = {
        {"", 0, ""},
        {"1\n3\n1\n1\nred\n", 1, std::string(3, '\0')},
        {"1\n3\n2\n1\nred\nabc\n", 1, "abc" + std::string(3, '\0')},
    };
    ScratchDirectory scratch;
    for (const auto& c : cases) {
        writeFile("huge.txt", c.header);
        // Growing the file keeps the header just written and makes the added part read as zero
        // bytes.
        std::filesystem::resize_file("huge.txt", TwoGiB);
        const auto started = std::chrono::steady_clock::now();
        const Sprite sprite = load("huge.txt");
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_LT(took, std::chrono::milliseconds(500)) << c.header;
        EXPECT_EQ(sprite.getFrameCount(), c.frames) << c.header;
        EXPECT_EQ(frameTexts(sprite), std::vector<std::string>(static_cast<std::size_t>(c.frames), c.frameText))
            << c.header;
    }
}

TEST_F(ResourceManagerTest, AStreamReadsLikeTheFileWithTheSameBytes) {
    // Walks the whole fixtures folder, so a fixture added later is compared as well.
    for (const auto& entry : std::filesystem::directory_iterator(Fixtures)) {
        const std::string file = entry.path().filename().string();
        const Sprite fromFile = load(entry.path().string());
        std::istringstream in(readFile(entry.path().string()));
        // The sprite is copied out within the statement, while the pointer that parseSprite
        // returned still exists.
        const Sprite fromStream = *qm::parseSprite(in);
        EXPECT_EQ(fromStream.getFrameCapacity(), fromFile.getFrameCapacity()) << file;
        EXPECT_EQ(fromStream.getWidth(), fromFile.getWidth()) << file;
        EXPECT_EQ(fromStream.getHeight(), fromFile.getHeight()) << file;
        EXPECT_EQ(fromStream.getSlowdown(), fromFile.getSlowdown()) << file;
        EXPECT_EQ(fromStream.getColor(), fromFile.getColor()) << file;
        EXPECT_EQ(frameTexts(fromStream), frameTexts(fromFile)) << file;
        // parseSprite is given no label, so the sprite has none; labels come in with the loading
        // calls of the manager.
        EXPECT_EQ(fromStream.getLabel(), "") << file;
    }
}

// What follows a sprite in a stream is left for the next reader, whatever ended the sprite.
TEST_F(ResourceManagerTest, ParsingStopsAfterTheLineThatEndsTheSprite) {
    // The text in sprite must be consumed exactly, and rest must remain. A refused or zero size
    // leaves the art lines unread. With width 2 and one row the limit is 2 * 4 + 1 = 9 characters,
    // so nine of the hundred x are taken and 91 stay. The header limit shows in the last case: "1"
    // and 4,095 spaces make 4,096 characters, and even the line feed after them is left.
    const struct {
        std::string sprite;
        std::string rest;
    } cases[] = {
        {"2\n3\n1\n1\nred\nabc\ndef\n", "1\n1\n1\n1\nblue\nx\n"},
        {"1\n3\n1\n1\nred\nabc\r\n", "\r\nnext"},
        {"0\n3\n1\n1\nred\n", "abc\n"},
        {"-1\n3\n1\n1\nred\n", "abc\n"},
        {"1\n2000\n1\n1\nred\n", "abc\n"},
        {"1\n3\n0\n1\nred\n", "abc\n"},
        {"1\n1\n1\n1\nred\nx", ""},
        // A sprite takes no more than its header allows: its lines at their width of code points of four bytes, each
        // end one character. An over-long line is left part read, and so is an over-long header.
        {"1\n2\n1\n1\nred\nxxxxxxxxx", std::string(91, 'x') + "\nafter a long line\n"},
        {"1\n2\n2\n1\nred\r\nab\r\ncd\r\n", "next\n"},
        {"1" + std::string(4'095, ' '), "\n2\n1\n1\nred\n"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.sprite + c.rest);
        // The returned sprite is dropped, since only the position reached in the stream matters
        // here.
        qm::parseSprite(in);
        EXPECT_EQ(restOf(in), c.rest) << c.sprite;
    }
}

// Counts the reads of a stream tied to it: every read of an input stream flushes the output stream it is tied to.
class FlushCounter : public std::streambuf {
public:
    int flushes = 0;

protected:
    // Runs when the tied stream is flushed. It has to return 0: a result of -1 would set the bad
    // flag on the tied stream, and later flushes would no longer arrive here to be counted.
    int sync() override {
        ++flushes;
        return 0;
    }
};

// The largest sprite is a gigabyte of art: read a character at a time it took many seconds, so the reads must follow
// the lines, not the characters.
TEST_F(ResourceManagerTest, ASpriteIsReadInRunsNotACharacterAtATime) {
    // Rows has to be even, because the file is built as two frames of Rows / 2 rows each.
    constexpr int Rows = 64;
    constexpr int Width = 1000;
    std::string file = "2\n" + std::to_string(Width) + "\n" + std::to_string(Rows / 2) + "\n1\nred\n";
    for (int row = 0; row < Rows; ++row) {
        // Rows end in "\n" and "\r\n" by turns, so both kinds of line end are read in runs. A
        // carriage return left in the art would make the text check below fail.
        file += std::string(Width, 'x') + (row % 2 == 0 ? "\n" : "\r\n");
    }
    std::istringstream in(file);
    FlushCounter counter;
    std::ostream tied(&counter);
    in.tie(&tied);
    const auto sprite = qm::parseSprite(in);
    ASSERT_EQ(sprite->getFrameCount(), 2);
    EXPECT_EQ(sprite->frameAt(1).text, std::u32string(Width * Rows / 2, U'x'));
    // The limit is 4 * 64 + 100 = 356 reads for over 64,000 characters. It leaves a few reads for
    // each row and some for the header, but is far too low for reading by character.
    EXPECT_LT(counter.flushes, 4 * Rows + 100) << "reads for " << file.size() << " characters";
}

// A stream whose source fails after its first characters, as a file on a failing disk does.
class FailingAfter : public std::streambuf {
public:
    explicit FailingAfter(std::string start) : text(std::move(start)) {
        // The read area must point into the member, not into the parameter, whose text has been
        // moved away and which is gone after the constructor.
        setg(text.data(), text.data(), text.data() + text.size());
    }

protected:
    // Called once the given characters are used up. The input functions of std::istream catch the
    // exception and set the bad flag, and they pass it on only if the stream was told to throw.
    int_type underflow() override { throw std::ios_base::failure("read error"); }

private:
    std::string text;
};

TEST_F(ResourceManagerTest, AReadErrorEndsTheSpriteWithWhatWasRead) {
    // The frames the header promised exist even if no art could be read, so the first case has one
    // empty frame and not none. A part of a line counts too: "ab" is kept out of a 3 by 2 frame,
    // without filling.
    const struct {
        const char* name;
        const char* readable;
        std::vector<std::string> frames;
    } cases[] = {
        {"before the art", "1\n3\n1\n1\nred\n", {""}},
        {"in a line", "1\n3\n2\n1\nred\nab", {"ab"}},
        {"after a line", "1\n3\n2\n1\nred\nabc\n", {"abc"}},
    };
    for (const auto& entry : cases) {
        FailingAfter source(entry.readable);
        std::istream in(&source);
        EXPECT_EQ(frameTexts(*qm::parseSprite(in)), entry.frames) << entry.name;
    }
}

TEST_F(ResourceManagerTest, AStreamThatIsNotOpenGivesAFramelessWhiteSprite) {
    // A stream never opened fails at its first read, and the result is the same as for an empty
    // file.
    std::ifstream closed;
    const auto sprite = qm::parseSprite(closed);
    EXPECT_EQ(sprite->getFrameCapacity(), 0);
    EXPECT_EQ(sprite->getWidth(), 0);
    EXPECT_EQ(sprite->getSlowdown(), 0);
    EXPECT_EQ(sprite->getColor(), Color::White);
}

TEST_F(ResourceManagerTest, ASpriteFromAStreamIsKeptUnderItsLabel) {
    std::istringstream in("1\n2\n1\n3\ngreen\nab\n");
    ASSERT_EQ(resources.loadSprite(in, "streamed"), 0);
    const Sprite* sprite = resources.findSprite("streamed");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getColor(), Color::Green);
    EXPECT_EQ(frameTexts(*sprite), std::vector<std::string>{"ab"});
    EXPECT_EQ(resources.getSpriteCount(), 1);
}

TEST_F(ResourceManagerTest, FindSpriteReturnsTheFirstOfALabelAndNothingForUnknownLabels) {
    EXPECT_EQ(resources.findSprite("example"), nullptr);
    EXPECT_EQ(resources.findSprite(""), nullptr);

    ASSERT_EQ(resources.loadSpriteFile(fixture("two-frames-red.txt"), "twin"), 0);
    // A label already in use is no error: the second sprite is accepted, but the lookup keeps
    // giving the first.
    ASSERT_EQ(resources.loadSpriteFile(fixture("five-by-three.txt"), "twin"), 0);
    const Sprite* found = resources.findSprite("twin");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getColor(), Color::Red);
    // Labels match whole and exactly: case counts, a trailing space counts, and a leading part is
    // not enough.
    EXPECT_EQ(resources.findSprite("Twin"), nullptr);
    EXPECT_EQ(resources.findSprite("twin "), nullptr);
    EXPECT_EQ(resources.findSprite("twi"), nullptr);
}

TEST_F(ResourceManagerTest, AMissingFileStillAddsAFramelessWhiteSprite) {
    ASSERT_EQ(resources.loadSpriteFile(fixture("no-such-file.txt"), "ghost"), 0);
    const Sprite* ghost = resources.findSprite("ghost");
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->getFrameCount(), 0);
    EXPECT_EQ(ghost->getColor(), Color::White);
    // Asking for a frame that does not exist gives an empty frame of width 0, so callers may ask
    // without checking the count first.
    EXPECT_EQ(ghost->frameAt(0).width, 0);
    EXPECT_TRUE(ghost->frameAt(0).text.empty());
    EXPECT_EQ(resources.getSpriteCount(), 1);
}

// The log's lines without their time stamps.
std::vector<std::string> logMessages(const ScratchDirectory& scratch) {
    std::istringstream text(scratch.readFile(qm::LogFileName));
    std::vector<std::string> messages;
    for (std::string line; std::getline(text, line);) {
        // Takes what follows the first "]: ", so a log line must contain that mark. The same mark
        // later in a message stays part of it.
        messages.push_back(line.substr(line.find("]: ") + 3));
    }
    return messages;
}

// A file that cannot be read and a label that names no sprite are each logged once, by name, unless turned off.
TEST_F(ResourceManagerTest, MistakesAreLoggedOnceEachUnlessTurnedOff) {
    const ScratchDirectory scratch;
    qm::LogManager& log = qm::LogManager::instance();
    // Both rounds use the same folder, and the second expects an empty log although the first
    // wrote three lines. So starting the log has to begin its file anew.
    for (const bool report : {true, false}) {
        SCOPED_TRACE(report ? "reported" : "turned off");
        ASSERT_EQ(log.start(), 0);
        resources.setReportMistakes(report);
        resources.start();
        // Each mistake is made twice, but the expected log names it once. The good load and the
        // known label stand among them to show that they add no line. Unreadable files still
        // return 0, so the log is what tells them apart.
        for (int twice = 0; twice < 2; ++twice) {
            EXPECT_EQ(resources.loadSpriteFile("no-such-file.txt", "ghost"), 0);
            EXPECT_EQ(resources.loadSpriteFile(scratch.path(), "folder"), 0);
            EXPECT_EQ(resources.loadSpriteFile(fixture("two-frames-red.txt"), "example"), 0);
            EXPECT_EQ(resources.spriteToShow("exmaple"), nullptr);
            EXPECT_NE(resources.spriteToShow("example"), nullptr);
        }
        // The log is shut down before its file is read, so that the file is complete.
        log.shutdown();
        const std::vector<std::string> expected{"Cannot read sprite file no-such-file.txt",
                                                "Cannot read sprite file " + scratch.path(),
                                                "No sprite has the label exmaple"};
        EXPECT_EQ(logMessages(scratch), report ? expected : std::vector<std::string>{});
    }
    // The setting lives in the shared instance, so it is put back for the tests that run after
    // this one.
    resources.setReportMistakes(true);
}

// A colour line may give a 24-bit colour as #rrggbb, the whole line; anything else reads as before.
TEST_F(ResourceManagerTest, AColourLineGivesAWordOrAHexColour) {
    // Two hex digits for each part, in either case: "#1a2B3c" gives 0x1a = 26, 0x2B = 43 and 0x3c
    // = 60. Five or seven digits, a letter beyond f, a missing # or a trailing space makes the
    // line match nothing, which means White.
    const struct {
        std::string line;
        qm::Rgb color;
    } cases[] = {
        {"#ff8000", {255, 128, 0}}, {"#FF8000", {255, 128, 0}}, {"#000000", {0, 0, 0}},     {"#1a2B3c", {26, 43, 60}},
        {"red", Color::Red},        {"#ff800", Color::White},   {"#ff80001", Color::White}, {"#gg0000", Color::White},
        {"ff8000", Color::White},   {"#ff8000 ", Color::White},
    };
    ScratchDirectory scratch;
    for (const auto& c : cases) {
        writeFile("sprite.txt", "1\n1\n1\n1\n" + c.line + "\nx\n");
        EXPECT_EQ(load("sprite.txt").getColor(), c.color) << c.line;
    }
}

// Box drawing and other letters: a frame's width counts code points, in files as in sprites made in code.
TEST_F(ResourceManagerTest, ArtIsUtf8AndWidthsCountCodePoints) {
    ScratchDirectory scratch;
    // Both rows are three characters wide but differ in bytes: the box row takes 9 and the second
    // row 5. Counting bytes would cut the art, since the frame has only six cells.
    writeFile("walls.txt", "1\n3\n2\n1\nwhite\n\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90\n\xC3\xA9t\xC3\xA9\n");
    EXPECT_EQ(load("walls.txt").frameAt(0).text, U"\u250C\u2500\u2510\u00E9t\u00E9");

    // One frame of two rows. The second row has one character and is filled with two spaces to the
    // width of 3, unlike art from a file, which is kept as short as it was read.
    ASSERT_EQ(resources.addSprite("made", {{"\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97", "\xE2\x95\x91"}}), 0);
    const Sprite* made = resources.findSprite("made");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getWidth(), 3);
    EXPECT_EQ(made->frameAt(0).text, U"\u2554\u2550\u2557\u2551  ");
}

// Bytes that are not UTF-8 show as replacement characters, and the log names the file and the first such line once.
TEST_F(ResourceManagerTest, ArtThatIsNotUtf8ShowsReplacementCharactersAndIsLoggedOnce) {
    const struct {
        const char* name;
        std::string file;
        std::vector<std::u32string> frames;
        int line;
    } cases[] = {
        {"a stray byte", "1\n3\n1\n1\nred\nab\x80\n", {U"ab\uFFFD"}, 6},
        {"a sequence cut short", "1\n2\n2\n1\nred\nab\nc\xE2\x94\n", {U"abc\uFFFD"}, 7},
        {"in the second frame", "2\n1\n1\n1\nred\nx\n\xFFy\n", {U"x", U"\uFFFD"}, 7},
        {"past the width, never shown", "1\n2\n1\n1\nred\nab\xFF\n", {U"ab"}, 0},
    };
    const ScratchDirectory scratch;
    qm::LogManager& log = qm::LogManager::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("broken.txt", c.file);
        ASSERT_EQ(log.start(), 0);
        // The second and third case expect the very same message, so a restart has to forget what
        // was already reported.
        resources.start();
        const Sprite sprite = load("broken.txt");
        // The same broken file again, under a new label: this load must not add a second line to
        // the log.
        load("broken.txt");
        log.shutdown();
        std::vector<std::u32string> frames;
        for (std::int32_t i = 0; i < sprite.getFrameCount(); ++i) {
            frames.push_back(sprite.frameAt(i).text);
        }
        EXPECT_EQ(frames, c.frames);
        const std::vector<std::string> logged =
            c.line > 0
                ? std::vector<std::string>{"Sprite file broken.txt is not UTF-8 at line " + std::to_string(c.line)}
                : std::vector<std::string>{};
        EXPECT_EQ(logMessages(scratch), logged);
    }
}

#ifdef __linux__
// Counts the opens of one file, so a test can tell that the loader never looked at it.
class OpenWatch {
public:
    // The file must exist already, or the watch is -1 and valid() tells so. IN_NONBLOCK makes a
    // read without waiting events fail at once, which is how opens() knows it has seen them all.
    explicit OpenWatch(const std::string& file)
        : handle(inotify_init1(IN_NONBLOCK)), watch(inotify_add_watch(handle, file.c_str(), IN_OPEN)) {}
    ~OpenWatch() { close(handle); }
    bool valid() const { return handle >= 0 && watch >= 0; }
    // Opens since the last call.
    int opens() const {
        int count = 0;
        // Aligned for inotify_event, because the bytes are read in place through a pointer to that
        // type.
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = read(handle, buffer, sizeof buffer)) > 0;) {
            // One read can return several events. Each is followed by len bytes of name, so the
            // step to the next one has to add len to the size of the struct.
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                count += (event->mask & IN_OPEN) != 0 ? 1 : 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    }

private:
    // Declared before watch because members are set up in this order, and the watch is added
    // through the handle.
    int handle;
    int watch;
};

// Opening a pipe for reading waits for a writer that never comes; the loader must not wait with it.
TEST_F(ResourceManagerTest, APipeReadsLikeAMissingFileInsteadOfBlocking) {
    ScratchDirectory scratch;
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    // The load runs on its own thread so that the test can give up waiting after five seconds and
    // report a failure instead of hanging.
    auto loading = std::async(std::launch::async, [this] { return resources.loadSpriteFile("pipe", "pipe"); });
    const bool finished = loading.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!finished) {
        // This has to come before get(), which would otherwise wait for ever. O_NONBLOCK makes the
        // open fail rather than wait if no reader is there, and closing at once gives the reader
        // an end of file.
        close(open("pipe", O_WRONLY | O_NONBLOCK)); // lets the blocked open go on, so the test can end
    }
    EXPECT_TRUE(finished);
    // Waits for the loading thread to finish, so the table is not searched below while the other
    // thread still changes it.
    EXPECT_EQ(loading.get(), 0);
    const Sprite* sprite = resources.findSprite("pipe");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getFrameCount(), 0);
    EXPECT_EQ(sprite->getColor(), Color::White);
}

#endif

// Only Linux lets a test see the opens of a file: elsewhere the refusal is checked, not that it came unread.
TEST_F(ResourceManagerTest, TheTableHoldsFiveHundredAndTheNextIsRefusedUnread) {
    for (int i = 0; i < ResourceManager::MaxSprites; ++i) {
        ASSERT_EQ(resources.loadSpriteFile(fixture("two-frames-red.txt"), "sprite" + std::to_string(i)), 0) << i;
    }
    EXPECT_NE(resources.findSprite("sprite499"), nullptr);

    ScratchDirectory scratch;
    writeFile("sprite.txt", "1\n1\n1\n1\nred\nx\n");
#ifdef __linux__
    // Set up after writeFile, whose own open would otherwise be counted.
    OpenWatch watch("sprite.txt");
    ASSERT_TRUE(watch.valid());
#endif
    EXPECT_EQ(resources.loadSpriteFile("sprite.txt", "one too many"), -1);
#ifdef __linux__
    EXPECT_EQ(watch.opens(), 0);
#endif
    std::istringstream stream("1\n1\n1\n1\nred\nx\n");
    EXPECT_EQ(resources.loadSprite(stream, "one too many"), -1);
    // str() returns the whole text wherever the read position is, so the two are equal only if not
    // a single character was taken.
    EXPECT_EQ(restOf(stream), stream.str()) << "a full table reads nothing from the stream";
    EXPECT_EQ(resources.getSpriteCount(), ResourceManager::MaxSprites);
    EXPECT_EQ(resources.findSprite("one too many"), nullptr);

    // Emptying the table makes room. The same file is then accepted, which shows that the refusal
    // came from the full table and not from the file.
    resources.shutdown();
    resources.start();
    EXPECT_EQ(resources.loadSpriteFile("sprite.txt", "now there is room"), 0);
#ifdef __linux__
    EXPECT_GT(watch.opens(), 0) << "the watch must see a load that does open the file";
#endif
    EXPECT_NE(resources.findSprite("now there is room"), nullptr);
}

TEST_F(ResourceManagerTest, ShutdownReleasesEverySprite) {
    ASSERT_EQ(resources.loadSpriteFile(fixture("two-frames-red.txt"), "a"), 0);
    ASSERT_EQ(resources.loadSpriteFile(fixture("five-by-three.txt"), "b"), 0);
    // The lookups below run on a manager that has been shut down, and TearDown shuts it down a
    // second time, so both must be allowed.
    resources.shutdown();
    EXPECT_EQ(resources.getSpriteCount(), 0);
    EXPECT_EQ(resources.findSprite("a"), nullptr);
    EXPECT_EQ(resources.findSprite("b"), nullptr);
}

// Sprites made in code: sized by their largest row and frame, filled out with spaces.
TEST_F(ResourceManagerTest, ASpriteMadeInCodeTakesItsSizeFromItsRows) {
    // The widest row and the tallest frame set one size for all frames, and spaces fill the rest.
    // "a", "bcd" and "" make 3 by 3, so the text is "a  ", "bcd" and three spaces. In the shorter
    // frame "q" grows to four characters, as the other frame has two rows of two. A sprite without
    // frames is accepted with size 0 by 0.
    const struct {
        const char* name;
        std::vector<qm::SpriteRows> frames;
        std::int32_t width;
        std::int32_t height;
        std::vector<std::string> texts;
    } cases[] = {
        {"one glyph", {{"@"}}, 1, 1, {"@"}},
        {"two frames", {{"ab", "cd"}, {"ef", "gh"}}, 2, 2, {"abcd", "efgh"}},
        {"ragged rows", {{"a", "bcd", ""}}, 3, 3, {"a  bcd   "}},
        {"a shorter frame", {{"xy", "z"}, {"q"}}, 2, 2, {"xyz ", "q   "}},
        {"no frames", {}, 0, 0, {}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(resources.addSprite(c.name, c.frames, Color::Cyan, 3), 0) << c.name;
        const Sprite* sprite = resources.findSprite(c.name);
        ASSERT_NE(sprite, nullptr) << c.name;
        EXPECT_EQ(sprite->getWidth(), c.width) << c.name;
        EXPECT_EQ(sprite->getHeight(), c.height) << c.name;
        EXPECT_EQ(sprite->getColor(), Color::Cyan) << c.name;
        EXPECT_EQ(sprite->getSlowdown(), 3) << c.name;
        EXPECT_EQ(frameTexts(*sprite), c.texts) << c.name;
    }
}

TEST_F(ResourceManagerTest, ASpriteMadeInCodeKeepsTheLimitsOfSpriteFiles) {
    const std::string longestSide(ResourceManager::MaxSpriteSide, 'x');
    // Each limit is tried at its exact value and one above it. Where a file with too large a size
    // still loads as a sprite without frames, addSprite refuses with -1.
    const struct {
        const char* name;
        std::vector<qm::SpriteRows> frames;
        int result;
    } cases[] = {
        {"most frames", std::vector<qm::SpriteRows>(ResourceManager::MaxSpriteFrames, {"x"}), 0},
        {"one frame too many", std::vector<qm::SpriteRows>(ResourceManager::MaxSpriteFrames + 1, {"x"}), -1},
        {"widest", {{longestSide}}, 0},
        {"one column too wide", {{longestSide + "x"}}, -1},
        {"highest", {qm::SpriteRows(ResourceManager::MaxSpriteSide, "x")}, 0},
        {"one row too high", {qm::SpriteRows(ResourceManager::MaxSpriteSide + 1, "x")}, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resources.addSprite(c.name, c.frames), c.result) << c.name;
        // A refused sprite must leave nothing behind under its label.
        EXPECT_EQ(resources.findSprite(c.name) != nullptr, c.result == 0) << c.name;
    }
}

TEST_F(ResourceManagerTest, ASpriteMadeInCodeIsRefusedWhenTheTableIsFull) {
    // Sprites made in code take up the same table as loaded ones, so the same limit of MaxSprites
    // applies.
    for (int i = 0; i < ResourceManager::MaxSprites; ++i) {
        ASSERT_EQ(resources.addSprite("sprite" + std::to_string(i), {{"x"}}), 0) << i;
    }
    EXPECT_EQ(resources.addSprite("one too many", {{"x"}}), -1);
    EXPECT_EQ(resources.getSpriteCount(), ResourceManager::MaxSprites);
    EXPECT_EQ(resources.findSprite("one too many"), nullptr);
}

} // namespace
