#pragma once
// Opens a web address in the device's browser. Only https addresses are
// opened; every request is logged. On a desktop with a display the address
// is handed to xdg-open as one argument (no shell is involved); without a
// display it is only logged.
#include <functional>
#include <string>
#include <string_view>

namespace sky {

class UrlLauncher {
public:
    UrlLauncher() = delete;

    // True when the address was handed over.
    static bool OpenURL(std::string_view url);
    // "https://" (any letter case), a host, and no spaces or control characters.
    static bool IsHttpsUrl(std::string_view url);
    // Tests: receive the addresses instead of a browser (empty: the desktop again).
    static void SetHandlerForTesting(std::function<void(const std::string&)> handler);
};

}  // namespace sky
