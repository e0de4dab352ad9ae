/*
 * Writes recordings of input and canvas output as lines of text, and reads them back. A recording
 * is six header lines, then numbered frames, each with its input events, a digest of the whole
 * canvas and the rows that changed, then a closing count. The writers must be called in that
 * order. Reading goes from loadRecording through readRecording to readers for the header, frames,
 * events and rows, all sharing one LineReader. It holds the current line and the first error, so
 * readers carry on with fallback values and readRecording checks for failure once, at the end.
 */
#include <quillmote/Recording.hpp>
#include <quillmote/Utf8.hpp>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <istream>
#include <locale>
#include <ostream>
#include <sstream>

namespace qm {

// The first word of a recording: writeRecordingHeader puts it out and readFormatLine insists on
// it, so changing it makes existing recordings unreadable.
const char* const RecordingFormatName = "quillmote-recording";

namespace {

// The standard 64-bit FNV constants. Digests are stored in recordings, so changing either number
// makes the ones already stored stop matching.
constexpr std::uint64_t FnvOffsetBasis = 14695981039346656037ull;
constexpr std::uint64_t FnvPrime = 1099511628211ull;
// Longer than any line a writer makes; what a reader shows of a line it cannot read.
constexpr std::size_t ShownLineLength = 40;

struct EventName {
    InputEvent::Kind kind;
    const char* name;
};

// Serves both directions, nameOf when writing and kindNamed when reading. The names are part of
// the file format, and a new kind needs an entry here as well as a case in writeEvent and in
// readEvent.
constexpr EventName EventNames[] = {
    {InputEvent::Kind::KeyPressed, "key-pressed"},         {InputEvent::Kind::KeyReleased, "key-released"},
    {InputEvent::Kind::PointerMoved, "pointer-moved"},     {InputEvent::Kind::ButtonPressed, "button-pressed"},
    {InputEvent::Kind::CloseRequested, "close-requested"}, {InputEvent::Kind::FocusLost, "focus-lost"},
};

const char* nameOf(InputEvent::Kind kind) {
    for (const EventName& entry : EventNames) {
        if (entry.kind == kind) {
            return entry.name;
        }
    }
    // Reached for a kind that has no entry in the table; its line would then start with an empty
    // word, which kindNamed does not accept.
    return "";
}

std::optional<InputEvent::Kind> kindNamed(const std::string& name) {
    for (const EventName& entry : EventNames) {
        if (name == entry.name) {
            return entry.kind;
        }
    }
    return std::nullopt;
}

// Positions in the C locale, with enough digits that a float reads back the same: a terminal's locale may have
// been taken for its characters.
std::string floatText(float value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(9);
    out << value;
    return out.str();
}

// Backslash escapes for the backslash, the quote and every byte that is not printable ASCII.
std::string quotedRow(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            quoted += '\\';
            quoted += c;
        } else if (byte >= 0x20 && byte < 0x7f) {
            quoted += c;
        } else {
            // Holds the backslash, the x, two digits and the closing NUL. A byte such as 0xe9
            // becomes \xe9, and a character of two UTF-8 bytes becomes two such escapes.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            quoted += escaped;
        }
    }
    return quoted + '"';
}

void writeEvent(std::ostream& out, const InputEvent& event) {
    out << nameOf(event.kind);
    switch (event.kind) {
    case InputEvent::Kind::KeyPressed:
    case InputEvent::Kind::KeyReleased:
        // Keys and buttons are stored as their enum numbers, so renumbering KeyCode or MouseButton
        // changes what existing recordings mean.
        out << ' ' << static_cast<int>(event.key);
        break;
    case InputEvent::Kind::ButtonPressed:
        out << ' ' << static_cast<int>(event.button);
        // A button line is the button followed by a position, so it shares the pointer's code for
        // the last two words.
        [[fallthrough]];
    case InputEvent::Kind::PointerMoved:
        out << ' ' << floatText(event.position.x) << ' ' << floatText(event.position.y);
        break;
    case InputEvent::Kind::CloseRequested:
    case InputEvent::Kind::FocusLost:
        break;
    }
    out << '\n';
}

std::string shown(const std::string& line) {
    // Cuts before quoting, so that an escape is never split in half. A line of 41 letters shows
    // its first 40, then three dots inside the closing quote.
    std::string text = quotedRow(line.substr(0, ShownLineLength));
    return line.size() > ShownLineLength ? text.substr(0, text.size() - 1) + "...\"" : text;
}

// A line's words; a word past the last reads as empty, so that a line too short is only a line that does not match.
class Words {
public:
    explicit Words(std::vector<std::string> split) : list(std::move(split)) {}
    const std::string& operator[](std::size_t index) const { return index < list.size() ? list[index] : none; }
    std::size_t size() const { return list.size(); }

private:
    std::vector<std::string> list;
    // Gives operator[] something to return a reference to when the index is too large. Like the
    // words themselves, that reference lasts as long as this object does.
    std::string none;
};

// One line at a time, split into words at single spaces; counts lines for the messages. The first failure is the
// one reported: after it every line reads as empty, so that the readers' loops end.
class LineReader {
public:
    explicit LineReader(std::istream& input) : in(input) {}

    // The next line's words; an unexpected end of the file when `what` was still to come.
    Words next(const char* what) {
        if (failed()) {
            // Nothing more is read after a failure, so text() still gives the line last read.
            // Callers must look at the words returned here before they use text().
            return Words({""});
        }
        if (!std::getline(in, line)) {
            error = "line " + std::to_string(number + 1) + ": the file ends where " + what +
                    " should follow; the recording is cut off";
            return Words({""});
        }
        ++number;
        // getline leaves the CR of a CR LF line end in place; without this the last word of such a
        // line would never match.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        return Words(words(line));
    }
    bool atEnd() { return in.peek() == std::char_traits<char>::eof(); }
    void fail(const std::string& what) {
        if (!failed()) {
            error = "line " + std::to_string(number) + ": " + what + ", found " + shown(line);
        }
    }
    // The message doubles as the flag. That works because both places that set it begin with "line
    // ", so it cannot be empty after a failure.
    bool failed() const { return !error.empty(); }
    const std::string& failure() const { return error; }
    const std::string& text() const { return line; }

private:
    static std::vector<std::string> words(const std::string& text) {
        std::vector<std::string> result;
        std::size_t start = 0;
        // With <= rather than <, an empty line gives one empty word and a trailing space gives an
        // empty last word. "end 2 " therefore splits into three words and fails the count in
        // expectWords, and so does a doubled space.
        while (start <= text.size()) {
            const std::size_t space = text.find(' ', start);
            const std::size_t end = space == std::string::npos ? text.size() : space;
            result.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return result;
    }

    std::istream& in;
    std::string line;
    // Lines read so far, which is also the number of the current line, counted from 1.
    int number = 0;
    std::string error;
};

// from_chars ignores the locale, skips no blanks, takes no plus sign and reports overflow. The
// whole word must be used up, so "12x" is refused, as is "-1" for an unsigned type.
template <typename Integer> std::optional<Integer> integerIn(const std::string& word, int base = 10) {
    Integer value{};
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, value, base);
    return error == std::errc() && stop == end && !word.empty() ? std::optional<Integer>(value) : std::nullopt;
}

std::optional<float> floatIn(const std::string& word) {
    std::istringstream in(word);
    in.imbue(std::locale::classic());
    float value = 0.0f;
    in >> value;
    // The number must reach the end of the word: "1.5" passes, while "1.5x" leaves an x behind and
    // is refused.
    const bool whole = in && in.peek() == std::char_traits<char>::eof();
    // Only what a window can report: a finite number.
    return whole && value - value == 0.0f ? std::optional<float>(value) : std::nullopt;
}

// A line of exactly `count + 1` words, the first `name`.
void expectWords(LineReader& reader, const Words& words, const char* name, std::size_t count, const char* form) {
    if (words[0] != name || words.size() != count + 1) {
        reader.fail(std::string("expected \"") + form + "\"");
    }
}

// Both bounds are allowed. On failure it returns `low`, so the caller still gets a value in range
// that it can cast or store while the error waits in the reader.
template <typename Integer>
Integer integerWithin(LineReader& reader, const std::string& word, Integer low, Integer high, const char* what) {
    const std::optional<Integer> value = integerIn<Integer>(word);
    if (!value || *value < low || *value > high) {
        reader.fail(std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
                    std::to_string(high));
        return low;
    }
    return *value;
}

float floatWord(LineReader& reader, const std::string& word) {
    const std::optional<float> value = floatIn(word);
    if (!value) {
        reader.fail("a position must be a finite number");
        return 0.0f;
    }
    return *value;
}

void readFormatLine(LineReader& reader) {
    const Words words = reader.next("the format's name");
    if (words[0] != RecordingFormatName || words.size() != 2) {
        reader.fail(std::string("not a recording: it should start with \"") + RecordingFormatName + " " +
                    std::to_string(RecordingFormatVersion) + "\"");
    }
    // Missing or unreadable versions give an empty optional, which differs from any number and so
    // fails too. If the name was already wrong, that first message stands.
    const std::optional<int> version = integerIn<int>(words[1]);
    if (version != RecordingFormatVersion) {
        reader.fail("a recording in another version of the format; this program reads version " +
                    std::to_string(RecordingFormatVersion));
    }
}

RecordingHeader readHeader(LineReader& reader) {
    readFormatLine(reader);
    RecordingHeader header;
    Words words = reader.next("the engine's version");
    // The number of words is left unchecked because a version may contain spaces; the text after
    // "engine ", seven characters, is kept whole.
    if (words[0] != "engine" || words[1].empty()) {
        reader.fail("expected \"engine VERSION\"");
    } else {
        header.engineVersion = reader.text().substr(7);
    }
    words = reader.next("the grid");
    expectWords(reader, words, "grid", 2, "grid COLUMNS ROWS");
    // These limits only make the grid plausible. loadRecording later demands the exact size of the
    // canvas.
    header.columns = integerWithin(reader, words[1], 1, 1000, "the columns");
    header.rows = integerWithin(reader, words[2], 1, 1000, "the rows");
    words = reader.next("the frame time");
    expectWords(reader, words, "frame-time", 1, "frame-time MILLISECONDS");
    header.frameTime = integerWithin(reader, words[1], 0, 60000, "the frame time");
    words = reader.next("the key releases");
    expectWords(reader, words, "key-releases", 1, "key-releases on|off");
    if (words[1] != "on" && words[1] != "off") {
        reader.fail("expected \"key-releases on|off\"");
    }
    header.keyReleases = words[1] == "on";
    words = reader.next("the seed");
    expectWords(reader, words, "seed", 1, "seed NUMBER");
    const std::optional<std::uint64_t> seed = integerIn<std::uint64_t>(words[1]);
    if (!seed) {
        reader.fail("the seed must be a whole number from 0 to 18446744073709551615");
    }
    header.seed = seed.value_or(0);
    return header;
}

InputEvent readEvent(LineReader& reader, const Words& words, InputEvent::Kind kind) {
    InputEvent event;
    event.kind = kind;
    switch (kind) {
    case InputEvent::Kind::KeyPressed:
    case InputEvent::Kind::KeyReleased:
        expectWords(reader, words, words[0].c_str(), 1, "key-pressed|key-released KEY");
        // The last key accepted is Num0. A KeyCode with a higher number would be written by
        // writeEvent but refused here, so this bound has to follow the enum, as the one for
        // buttons does.
        event.key = static_cast<KeyCode>(integerWithin(reader, words[1], static_cast<int>(KeyCode::Undefined),
                                                       static_cast<int>(KeyCode::Num0), "a key"));
        break;
    case InputEvent::Kind::ButtonPressed:
        expectWords(reader, words, words[0].c_str(), 3, "button-pressed BUTTON X Y");
        event.button =
            static_cast<MouseButton>(integerWithin(reader, words[1], static_cast<int>(MouseButton::Undefined),
                                                   static_cast<int>(MouseButton::Middle), "a button"));
        // A braced list is evaluated from left to right, so when both coordinates are bad the
        // message is about x.
        event.position = {floatWord(reader, words[2]), floatWord(reader, words[3])};
        break;
    case InputEvent::Kind::PointerMoved:
        expectWords(reader, words, words[0].c_str(), 2, "pointer-moved X Y");
        event.position = {floatWord(reader, words[1]), floatWord(reader, words[2])};
        break;
    case InputEvent::Kind::CloseRequested:
    case InputEvent::Kind::FocusLost:
        expectWords(reader, words, words[0].c_str(), 0, nameOf(kind));
        break;
    }
    return event;
}

std::uint64_t readDigest(LineReader& reader, const Words& words) {
    // digestText pads to 16 digits, so a shorter digest is taken as damage and not as a small
    // number.
    if (words.size() != 2 || words[1].size() != 16) {
        reader.fail("expected \"canvas DIGEST\", 16 hexadecimal digits");
    }
    const std::optional<std::uint64_t> digest = integerIn<std::uint64_t>(words[1], 16);
    if (!digest) {
        reader.fail("expected \"canvas DIGEST\", 16 hexadecimal digits");
    }
    return digest.value_or(0);
}

// The quoted text after "row N ", exactly `columns` characters once its escapes are undone.
std::string unquotedRow(LineReader& reader, const std::string& quoted, int columns) {
    const char* form = "expected \"row ROW \\\"TEXT\\\"\" with one character for each column";
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') {
        reader.fail(form);
    }
    std::string text;
    // Starts after the opening quote and stops before the closing one.
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        if (quoted[i] != '\\') {
            text += quoted[i];
        } else if (i + 2 < quoted.size() && (quoted[i + 1] == '\\' || quoted[i + 1] == '"')) {
            text += quoted[++i];
        } else if (const auto byte = integerIn<unsigned>(quoted.substr(i + 2, 2), 16);
                   i + 4 < quoted.size() && quoted[i + 1] == 'x' && byte) {
            text += static_cast<char>(*byte);
            // Skips the x and the first digit, landing on the second, which the loop then steps
            // over. In "\x41" i goes from 1 to 4, then to 5, the closing quote, and the text is
            // the one byte 0x41.
            i += 3;
        } else {
            reader.fail(form);
        }
    }
    // A row of UTF-8 counts code points; any other row, as an older or hand-made file may hold, counts bytes.
    const std::size_t length = isUtf8(text) ? codePointCount(text) : text.size();
    if (length != static_cast<std::size_t>(columns)) {
        reader.fail(form);
    }
    return text;
}

RecordedRow readRow(LineReader& reader, const RecordingHeader& header, int previousRow) {
    const std::string& line = reader.text();
    // Works on the raw line, because a row's text may hold spaces that the split into words would
    // break up. In row 7 "a b" the search from index 4 finds the space at 5, so the number is 7
    // and the quoted text starts at 6.
    const std::size_t quote = line.find(' ', 4);
    if (quote == std::string::npos) {
        reader.fail("expected \"row ROW \\\"TEXT\\\"\"");
        return {};
    }
    RecordedRow row;
    // Rows must rise within a frame. After row 5 on a grid of 24 rows, 6 to 23 are accepted, so a
    // repeated or earlier row fails.
    row.row = integerWithin(reader, line.substr(4, quote - 4), previousRow + 1, header.rows - 1, "the row");
    row.text = unquotedRow(reader, line.substr(quote + 1), header.columns);
    return row;
}

// From its "frame N" line to the last row after its canvas line; returns the first line after it.
RecordedFrame readFrame(LineReader& reader, const RecordingHeader& header, Words& words) {
    RecordedFrame frame;
    // The test for failure is needed here: after one, the words are empty and never "canvas", so
    // an event that could not be read must end the loop this way.
    for (words = reader.next("an event or the canvas's digest"); !reader.failed() && words[0] != "canvas";
         words = reader.next("an event or the canvas's digest")) {
        const std::optional<InputEvent::Kind> kind = kindNamed(words[0]);
        if (!kind) {
            reader.fail("expected an event or \"canvas DIGEST\"");
            return frame;
        }
        frame.input.push_back(readEvent(reader, words, *kind));
    }
    frame.canvasDigest = readDigest(reader, words);
    // One below the first row, so that row 0 is allowed.
    int previousRow = -1;
    for (words = reader.next("the next frame or the end"); words[0] == "row";
         words = reader.next("the next frame or the end")) {
        frame.changedRows.push_back(readRow(reader, header, previousRow));
        previousRow = frame.changedRows.back().row;
    }
    return frame;
}

std::vector<RecordedFrame> readFrames(LineReader& reader, const RecordingHeader& header) {
    std::vector<RecordedFrame> frames;
    Words words = reader.next("the first frame or the end");
    while (words[0] == "frame") {
        // Frames are numbered from 1 without gaps, which shows up a frame that was lost, repeated
        // or moved.
        const int number = static_cast<int>(frames.size()) + 1;
        if (words.size() != 2 || integerIn<int>(words[1]) != number) {
            reader.fail("expected \"frame " + std::to_string(number) + "\"");
        }
        // `words` goes in by reference and comes back holding the first line after the frame,
        // which the loop condition then tests.
        frames.push_back(readFrame(reader, header, words));
    }
    expectWords(reader, words, "end", 1, "frame NUMBER\" or \"end FRAMES");
    // Compares the count with the frames actually read: after two frames, only "end 2" passes.
    if (integerIn<std::size_t>(words[1]) != frames.size()) {
        reader.fail("the end should count " + std::to_string(frames.size()) + " frames");
    }
    // Blank lines are all an editor may leave after it.
    while (!reader.failed() && !reader.atEnd()) {
        reader.next("");
        if (!reader.text().empty()) {
            reader.fail("nothing may follow the end");
        }
    }
    return frames;
}

} // namespace

std::uint64_t canvasDigest(const Canvas& canvas) {
    std::uint64_t hash = FnvOffsetBasis;
    // One step of FNV-1a: exclusive or with the byte first, then multiply, wrapping at 64 bits.
    // Swapping the two would give other digests.
    const auto mix = [&hash](std::uint32_t byte) { hash = (hash ^ (byte & 0xffu)) * FnvPrime; };
    for (const Canvas::Cell& cell : canvas.allCells()) {
        const auto code = static_cast<std::uint32_t>(cell.character);
        // Goes byte by byte, lowest first, instead of hashing the cell's memory, so neither byte
        // order nor padding affects the digest. Colours are mixed in as well, so it covers more
        // than the characters.
        mix(code);
        mix(code >> 8);
        mix(code >> 16);
        mix(code >> 24);
        mix(cell.color.r);
        mix(cell.color.g);
        mix(cell.color.b);
    }
    return hash;
}

std::string digestText(std::uint64_t digest) {
    static const char Digits[] = "0123456789abcdef";
    std::string text(16, '0');
    // Fills from the right, one hexadecimal digit for each four bits: 0xab gives fourteen zeros
    // and then "ab". The test comes before the decrement, so the loop ends after index 0.
    for (std::size_t i = 16; i-- > 0; digest >>= 4) {
        text[i] = Digits[digest & 0xfu];
    }
    return text;
}

// The order and the labels must match readHeader, which expects exactly these lines one after
// another.
void writeRecordingHeader(std::ostream& out, const RecordingHeader& header) {
    out << RecordingFormatName << ' ' << RecordingFormatVersion << '\n'
        << "engine " << header.engineVersion << '\n'
        << "grid " << header.columns << ' ' << header.rows << '\n'
        << "frame-time " << header.frameTime << '\n'
        << "key-releases " << (header.keyReleases ? "on" : "off") << '\n'
        << "seed " << header.seed << '\n';
}

// `number` must be 1 for the first frame and rise by one each time, and changedRows must be in
// rising row order, or readRecording refuses the result.
void writeRecordedFrame(std::ostream& out, int number, const RecordedFrame& frame) {
    out << "frame " << number << '\n';
    for (const InputEvent& event : frame.input) {
        writeEvent(out, event);
    }
    out << "canvas " << digestText(frame.canvasDigest) << '\n';
    for (const RecordedRow& row : frame.changedRows) {
        out << "row " << row.row << ' ' << quotedRow(row.text) << '\n';
    }
}

// `frameCount` has to equal the number of frames written. Without this line a recording reads as
// cut off.
void writeRecordingEnd(std::ostream& out, int frameCount) {
    out << "end " << frameCount << '\n';
}

RecordingRead readRecording(std::istream& in) {
    LineReader reader(in);
    Recording recording;
    // The header comes first because the rows are checked against its grid.
    recording.header = readHeader(reader);
    recording.frames = readFrames(reader, recording.header);
    if (reader.failed()) {
        // Whatever was read up to the failure may hold fallback values, so it is dropped and only
        // the message is returned.
        return {std::nullopt, reader.failure()};
    }
    return {std::move(recording), {}};
}

RecordingRead loadRecording(const std::string& fileName) {
    // Binary, so that the bytes arrive unchanged on each platform; LineReader deals with CR LF
    // itself.
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        return {std::nullopt, "cannot be opened"};
    }
    RecordingRead read = readRecording(in);
    if (!read.recording) {
        return read;
    }
    const RecordingHeader& header = read.recording->header;
    if (header.columns != Canvas::Columns || header.rows != Canvas::Rows) {
        return {std::nullopt, "line 3: recorded on a grid of " + std::to_string(header.columns) + " x " +
                                  std::to_string(header.rows) + " cells; this program draws " +
                                  std::to_string(Canvas::Columns) + " x " + std::to_string(Canvas::Rows)};
    }
    return read;
}

std::vector<std::string> canvasRows(const Canvas& canvas) {
    std::vector<std::string> rows;
    rows.reserve(Canvas::Rows);
    for (int row = 0; row < Canvas::Rows; ++row) {
        rows.push_back(canvas.row(row));
    }
    return rows;
}

// Compares row by row and returns the rows in rising order, as readRow requires. When `before` has
// another number of rows, as when it is empty, each row is compared with spaces: an empty `before`
// and the rows "   " and " @ " give just row 1.
std::vector<RecordedRow> rowsChanged(const std::vector<std::string>& before, const std::vector<std::string>& now) {
    std::vector<RecordedRow> changed;
    for (std::size_t row = 0; row < now.size(); ++row) {
        const std::string blank(now[row].size(), ' ');
        const std::string& was = before.size() == now.size() ? before[row] : blank;
        if (now[row] != was) {
            changed.push_back({static_cast<int>(row), now[row]});
        }
    }
    return changed;
}

} // namespace qm
