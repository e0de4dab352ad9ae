// Where the display check looks for the X server a display name names, before Xlib is asked: the local socket or a
// TCP port, or nothing it can look at without Xlib.
#include "XDisplayCheck.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

using qm::XServerAddress;

// Runs a table of display names through xServerAddressOf and compares the host and display number
// it reads from them. A NameCase pairs a name with its expected address, where nullopt means the
// name must be turned down; the parameterised test runs once for each pair.
struct NameCase {
    const char* name;
    std::optional<XServerAddress> address;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of NameCase; failures
// then show the quoted name instead of raw bytes.
void PrintTo(const NameCase& nameCase, std::ostream* out) {
    *out << '"' << nameCase.name << '"';
}

class XServerAddressTest : public testing::TestWithParam<NameCase> {};

TEST_P(XServerAddressTest, NamesTheSocketXlibConnectsTo) {
    const std::optional<XServerAddress> address = qm::xServerAddressOf(GetParam().name);
    // Stops here on a mismatch, so that below a found address means an expected one exists too.
    ASSERT_EQ(address.has_value(), GetParam().address.has_value());
    if (address) {
        EXPECT_EQ(address->host, GetParam().address->host);
        EXPECT_EQ(address->display, GetParam().address->display);
    }
}

// The screen after the dot is dropped, so ":12.1" is display 12, yet it must be a number: ":0.x"
// is refused. The last colon splits "::1:7" into host "::1" and display 7.
INSTANTIATE_TEST_SUITE_P(
    Names, XServerAddressTest,
    testing::Values(NameCase{":0", XServerAddress{"", 0}}, NameCase{":12.1", XServerAddress{"", 12}},
                    NameCase{"unix:5", XServerAddress{"", 5}}, NameCase{"unix/:2", XServerAddress{"", 2}},
                    NameCase{"localhost:10.0", XServerAddress{"localhost", 10}},
                    NameCase{"tcp/example.org:3", XServerAddress{"example.org", 3}},
                    NameCase{"tcp/:4", XServerAddress{"localhost", 4}}, NameCase{"::1:7", XServerAddress{"::1", 7}},
                    NameCase{"", std::nullopt}, NameCase{":", std::nullopt}, NameCase{"host", std::nullopt},
                    NameCase{":x", std::nullopt}, NameCase{":0.x", std::nullopt}, NameCase{":123456", std::nullopt},
                    NameCase{"decnet::0", std::nullopt},
                    NameCase{"/private/tmp/com.example.launchd/org.x:0", std::nullopt}));

} // namespace
