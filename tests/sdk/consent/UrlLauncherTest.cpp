// Opening web addresses: only https addresses with a host and without
// spaces or control characters are handed over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/consent/UrlLauncher.h"

namespace sky {
namespace {

// Runs one table of addresses through both the check and the opening call, with a handler in place
// that records what it is given. The record is compared only at the end, so an address that is
// refused but still handed over, or handed over changed or twice, fails the test.
TEST(UrlLauncherTest, OnlyHttpsAddressesAreOpened) {
    const std::pair<const char*, bool> cases[] = {
        {"https://www.example.com/privacy", true},
        {"HTTPS://example.com", true},
        {"https://example.com?x=1", true},
        {"http://example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.com", false},
        {"https://example.com/\n--help", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"", false},
        {"-https://example.com", false},
    };
    std::vector<std::string> opened;
    UrlLauncher::SetHandlerForTesting([&](const std::string& url) { opened.push_back(url); });
    std::vector<std::string> expected;
    for (const auto& [url, ok] : cases) {
        EXPECT_EQ(UrlLauncher::IsHttpsUrl(url), ok) << url;
        EXPECT_EQ(UrlLauncher::OpenURL(url), ok) << url;
        if (ok) expected.emplace_back(url);
    }
    EXPECT_EQ(opened, expected);
    // The handler refers to the local vector and is set through a static function, so it has to be
    // taken out before the vector goes out of scope.
    UrlLauncher::SetHandlerForTesting(nullptr);
}

}  // namespace
}  // namespace sky
