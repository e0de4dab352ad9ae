// Fuzz target: any bytes as a recording. The reader either refuses them with one line naming a line of the file, or
// takes them; what it takes, written out again, reads back to the same file.
#include <quillmote/Recording.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

void require(bool condition, const char* promise) {
    if (!condition) {
        std::fprintf(stderr, "broken promise: %s\n", promise);
        std::abort();
    }
}

qm::RecordingRead read(const std::string& bytes) {
    std::istringstream in(bytes);
    return qm::readRecording(in);
}

std::string written(const qm::Recording& recording) {
    std::ostringstream out;
    qm::writeRecordingHeader(out, recording.header);
    for (std::size_t i = 0; i < recording.frames.size(); ++i) {
        qm::writeRecordedFrame(out, static_cast<int>(i) + 1, recording.frames[i]);
    }
    qm::writeRecordingEnd(out, static_cast<int>(recording.frames.size()));
    return out.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const qm::RecordingRead first = read(std::string(reinterpret_cast<const char*>(data), size));
    if (!first.recording) {
        require(first.error.rfind("line ", 0) == 0, "a refusal names the line");
        require(first.error.find('\n') == std::string::npos, "a refusal is one line");
        return 0;
    }
    require(first.error.empty(), "a recording taken has no refusal");
    const std::string again = written(*first.recording);
    const qm::RecordingRead second = read(again);
    require(second.recording.has_value(), "what was taken and written again is taken again");
    require(written(*second.recording) == again, "what was taken and written again reads the same");
    return 0;
}
