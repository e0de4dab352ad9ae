#include <quillmote/ResourceManager.hpp>

#include <quillmote/LogManager.hpp>
#include <quillmote/Utf8.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <vector>

namespace qm {

namespace {

// Longest colour word ("magenta", or "#rrggbb") plus one character, so a longer line never compares equal.
constexpr std::size_t ColorWordKeep = 8;

// The value of a hexadecimal digit, or -1.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const int lower = std::tolower(static_cast<unsigned char>(c));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// "#rrggbb" in either case, the whole line.
std::optional<Rgb> readHexColor(const std::string& line) {
    if (line.size() != 7 || line[0] != '#') {
        return std::nullopt;
    }
    std::uint8_t channels[3] = {};
    for (std::size_t i = 0; i < 3; ++i) {
        const int high = hexDigit(line[1 + 2 * i]);
        const int low = hexDigit(line[2 + 2 * i]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        channels[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return Rgb{channels[0], channels[1], channels[2]};
}

Rgb readColor(const std::string& line) {
    if (const std::optional<Rgb> hex = readHexColor(line)) {
        return *hex;
    }
    static const struct {
        const char* word;
        Rgb color;
    } words[] = {
        {"black", Color::Black}, {"red", Color::Red},         {"green", Color::Green}, {"yellow", Color::Yellow},
        {"blue", Color::Blue},   {"magenta", Color::Magenta}, {"cyan", Color::Cyan},
    };
    for (const auto& entry : words) {
        if (line == entry.word) {
            return entry.color;
        }
    }
    return Color::White;
}

// The five header lines together are read within this many characters; a sprite needs a dozen.
constexpr std::uint64_t MostHeaderCharacters = 4096;

// Reads a sprite line by line, holding no more of a line than its caller keeps, so a huge line costs no memory,
// and reading no more characters than it is allowed, so a huge file costs no time: past them the stream counts as
// ended. A CR directly before the LF, or before the end of the stream, belongs to the line end, which counts as one
// character, so that CR LF files read like LF ones.
class LineReader {
public:
    LineReader(std::istream& stream, std::uint64_t allowed) : in(stream), left(allowed) {}

    // From here on, this many characters more and no others.
    void allow(std::uint64_t characters) { left = characters; }

    // The next line read the way atoi reads it (blanks, a sign, digits up to the first other character, 0 without
    // digits), saturating at the int range instead of overflowing; 0 when no line is left.
    std::int32_t nextNumber() {
        int c = get();
        while (c >= 0 && std::isspace(c)) {
            c = get();
        }
        const bool negative = c == '-';
        if (c == '-' || c == '+') {
            c = get();
        }
        constexpr std::int64_t limit = std::int64_t{1} << 31;
        std::int64_t magnitude = 0;
        while (c >= '0' && c <= '9') {
            magnitude = std::min(magnitude * 10 + (c - '0'), limit);
            c = get();
        }
        skipRestOfLine(c);
        return static_cast<std::int32_t>(negative ? -magnitude : std::min(magnitude, limit - 1));
    }

    // Appends the first `keep` characters of the next line to `text`; false, with nothing appended, when no line
    // is left. The line is taken in runs of up to a block, each in one call, rather than a character at a time.
    bool next(std::string& text, std::size_t keep) {
        if (left == 0 || in.peek() == EOF) {
            return false;
        }
        for (;;) {
            if (left == 1) {
                // The last character allowed, which may be a CR that ends the line.
                const int c = get();
                if (c != LineEnd && c != EOF && keep > 0) {
                    text.push_back(static_cast<char>(c));
                }
                return true;
            }
            const Run read = readRun();
            const std::size_t kept = std::min(read.characters, keep);
            text.append(run.data(), kept);
            keep -= kept;
            if (read.ended) {
                return true;
            }
        }
    }

private:
    static constexpr int LineEnd = EOF - 1;

    // The next character of the current line, LineEnd after its last one, EOF when the stream has nothing left.
    int get() {
        if (left == 0) {
            return EOF;
        }
        --left;
        const int c = in.get();
        if (c == '\n') {
            return LineEnd;
        }
        if (c == '\r') {
            const int following = in.peek();
            if (following == '\n') {
                in.get();
                return LineEnd;
            }
            if (following == EOF) {
                return LineEnd;
            }
        }
        return c;
    }

    struct Run {
        std::size_t characters = 0; // of the line, in `run`
        bool ended = false;         // the line end, or the end of the stream, came after them
    };

    // Reads on in the line, at most a block and always leaving one allowed character for its end. A CR directly
    // before the LF or the end of the stream is the line end, paid for as one character with the LF.
    Run readRun() {
        const auto most = static_cast<std::size_t>(std::min<std::uint64_t>(left - 1, run.size() - 1));
        in.getline(run.data(), static_cast<std::streamsize>(most + 1), '\n');
        const auto got = static_cast<std::size_t>(in.gcount());
        const bool streamOver = in.eof() || in.bad();
        const bool cutShort = !streamOver && in.fail(); // the block or the allowance ran out first
        if (!in.bad()) {
            in.clear(in.rdstate() & ~std::ios::failbit);
        }
        left -= got;
        const bool lineFeed = !streamOver && !cutShort;
        Run read{lineFeed ? got - 1 : got, !cutShort};
        if (read.characters == 0 || run[read.characters - 1] != '\r') {
            return read;
        }
        if (lineFeed) {
            ++left; // CR LF is one line end
        } else if (!read.ended) {
            read.ended = takeEndAfterReturn();
        }
        read.characters -= read.ended ? 1 : 0;
        return read;
    }

    // After a CR that ends a run: true, with the LF taken, when an LF or the end of the stream follows.
    bool takeEndAfterReturn() {
        const int following = in.peek();
        if (following == '\n') {
            in.get();
            return true;
        }
        return following == EOF;
    }

    void skipRestOfLine(int c) {
        while (c != LineEnd && c != EOF) {
            c = get();
        }
    }

    static constexpr std::size_t BlockCharacters = 64 * 1024;

    std::istream& in; // a stream, not a bare buffer: a read error ends the input instead of throwing
    std::uint64_t left;
    std::vector<char> run = std::vector<char>(BlockCharacters + 1); // with room for getline's closing NUL
};

// A header out of these bounds would make the loader allocate or read without limit.
bool withinLimits(std::int32_t frames, std::int32_t width, std::int32_t height) {
    return frames >= 0 && frames <= ResourceManager::MaxSpriteFrames && width >= 0 &&
           width <= ResourceManager::MaxSpriteSide && height >= 0 && height <= ResourceManager::MaxSpriteSide;
}

// Only regular files are opened: a FIFO would block the open, a device could stream forever, and a directory has
// no lines. Anything else is left unopened and reads like a missing file: no lines at all.
std::ifstream openRegularFile(const std::string& fileName) {
    std::ifstream file;
    std::error_code error;
    if (std::filesystem::is_regular_file(fileName, error)) {
        file.open(fileName, std::ios::binary);
    }
    return file;
}

// The most bytes a code point takes in UTF-8.
constexpr std::size_t MostBytesACodePoint = 4;

// What the frames of an accepted header take when every line is `width` code points of the most bytes: the most a
// sprite is read.
std::uint64_t mostArtCharacters(std::int32_t frames, std::int32_t width, std::int32_t height) {
    return static_cast<std::uint64_t>(frames) * static_cast<std::uint64_t>(height) *
           (MostBytesACodePoint * static_cast<std::uint64_t>(width) + 1);
}

// Appends the first `most` code points of a UTF-8 line; false when the bytes they come from are not all UTF-8.
bool appendCodePoints(std::u32string& text, std::string_view line, std::size_t most) {
    std::size_t at = 0;
    for (; at < line.size() && most > 0; --most) {
        text.push_back(decodeUtf8(line, at));
    }
    return isUtf8(line.substr(0, at));
}

// The header's five lines come first.
constexpr std::int32_t FirstArtLine = 6;

} // namespace

std::unique_ptr<Sprite> parseSprite(std::istream& in, std::int32_t* firstLineNotUtf8) {
    LineReader reader(in, MostHeaderCharacters);
    const std::int32_t frames = reader.nextNumber();
    const std::int32_t width = reader.nextNumber();
    const std::int32_t height = reader.nextNumber();
    const std::int32_t slowdown = reader.nextNumber();
    std::string colorWord;
    reader.next(colorWord, ColorWordKeep);

    // A negative or oversized header gets a frameless sprite, like a missing file, rather than a huge allocation.
    const bool accepted = withinLimits(frames, width, height);
    reader.allow(accepted ? mostArtCharacters(frames, width, height) : 0);
    auto sprite = std::make_unique<Sprite>(accepted ? frames : 0);
    sprite->setWidth(accepted ? width : 0);
    sprite->setHeight(accepted ? height : 0);
    sprite->setSlowdown(slowdown);
    sprite->setColor(readColor(colorWord));
    // Characters past width x height are never drawn, so a frame keeps no more than that many.
    const auto cells = accepted ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height) : 0;
    std::int32_t lineNotUtf8 = 0;
    std::string line;
    for (std::int32_t f = 0; accepted && f < frames; ++f) {
        SpriteFrame frame{width, height, {}};
        for (std::int32_t row = 0; row < height; ++row) {
            const std::size_t wanted = cells - frame.text.size();
            line.clear();
            reader.next(line, MostBytesACodePoint * wanted);
            if (!appendCodePoints(frame.text, line, wanted) && lineNotUtf8 == 0) {
                lineNotUtf8 = FirstArtLine + f * height + row;
            }
        }
        sprite->storeFrame(frame);
    }
    if (firstLineNotUtf8) {
        *firstLineNotUtf8 = lineNotUtf8;
    }
    return sprite;
}

ResourceManager& ResourceManager::instance() {
    static ResourceManager manager;
    return manager;
}

int ResourceManager::start() {
    spriteCount = 0;
    reported.clear();
    return Manager::start();
}

void ResourceManager::shutdown() {
    for (auto& sprite : sprites) {
        sprite.reset();
    }
    spriteCount = 0;
    Manager::shutdown();
}

int ResourceManager::loadSpriteFile(const std::string& fileName, const std::string& label) {
    if (spriteCount >= MaxSprites) {
        return -1; // before the open, so a full table never touches the file
    }
    std::ifstream file = openRegularFile(fileName);
    if (!file.is_open()) {
        reportOnce("Cannot read sprite file " + fileName);
    }
    std::int32_t lineNotUtf8 = 0;
    std::unique_ptr<Sprite> sprite = parseSprite(file, &lineNotUtf8);
    if (lineNotUtf8 > 0) {
        reportOnce("Sprite file " + fileName + " is not UTF-8 at line " + std::to_string(lineNotUtf8));
    }
    return keep(std::move(sprite), label);
}

int ResourceManager::loadSprite(std::istream& in, const std::string& label) {
    if (spriteCount >= MaxSprites) {
        return -1;
    }
    std::unique_ptr<Sprite> sprite = parseSprite(in);
    return keep(std::move(sprite), label);
}

int ResourceManager::addSprite(const std::string& label, const std::vector<SpriteRows>& frames, Rgb color,
                               std::int32_t slowdown) {
    std::vector<std::vector<std::u32string>> codePoints;
    std::size_t width = 0;
    std::size_t height = 0;
    for (const SpriteRows& rows : frames) {
        height = std::max(height, rows.size());
        std::vector<std::u32string>& decoded = codePoints.emplace_back();
        for (const std::string& row : rows) {
            width = std::max(width, decoded.emplace_back(decodeUtf8(row)).size());
        }
    }
    constexpr auto maxSide = static_cast<std::size_t>(MaxSpriteSide);
    if (spriteCount >= MaxSprites || frames.size() > static_cast<std::size_t>(MaxSpriteFrames) || width > maxSide ||
        height > maxSide) {
        return -1;
    }
    auto sprite = std::make_unique<Sprite>(static_cast<std::int32_t>(frames.size()));
    sprite->setWidth(static_cast<std::int32_t>(width));
    sprite->setHeight(static_cast<std::int32_t>(height));
    sprite->setColor(color);
    sprite->setSlowdown(slowdown);
    for (const std::vector<std::u32string>& rows : codePoints) {
        SpriteFrame frame{sprite->getWidth(), sprite->getHeight(), {}};
        for (std::size_t row = 0; row < height; ++row) {
            const std::size_t start = frame.text.size();
            if (row < rows.size()) {
                frame.text += rows[row];
            }
            frame.text.resize(start + width, U' ');
        }
        sprite->storeFrame(frame);
    }
    return keep(std::move(sprite), label);
}

int ResourceManager::keep(std::unique_ptr<Sprite> sprite, const std::string& label) {
    sprite->setLabel(label);
    sprites[static_cast<std::size_t>(spriteCount)] = std::move(sprite);
    ++spriteCount;
    return 0;
}

Sprite* ResourceManager::findSprite(const std::string& label) const {
    for (std::int32_t i = 0; i < spriteCount; ++i) {
        if (sprites[static_cast<std::size_t>(i)]->getLabel() == label) {
            return sprites[static_cast<std::size_t>(i)].get();
        }
    }
    return nullptr;
}

Sprite* ResourceManager::spriteToShow(const std::string& label) {
    Sprite* sprite = findSprite(label);
    if (!sprite) {
        reportOnce("No sprite has the label " + label);
    }
    return sprite;
}

void ResourceManager::reportOnce(const std::string& line) {
    if (reportMistakes && reported.insert(line).second) {
        LogManager::instance().writeLine("%s", line.c_str());
    }
}

} // namespace qm
