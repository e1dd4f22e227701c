/*
 * Turns an argument list into an AppOptions record or one error text. ParseCommandLine walks the
 * list once, left to right, and fetches an option's value through a local helper that also moves
 * the loop on. Numbers go through ParseNumber, which takes a text as a whole or not at all. The
 * first fault ends the walk with the options before it already filled in, so error has to be
 * looked at before options.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace sky {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    // from_chars stops at the first character that does not fit, so the end test refuses "12abc".
    // It skips no leading spaces and takes no plus sign; empty text and values too large for T
    // come back as errors.
    return ec == std::errc() && p == end;
}

}  // namespace

std::string UsageText() {
    return "usage: skycaster [options]\n"
           "  --headless          run without a window\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds\n"
           "  --data-dir DIR      where progress and logs are stored\n"
           "  --seed N            fix the random generator (headless: 1 unless given)\n"
           "  --scene NAME        start from this scene\n"
           "  --screenshot FILE   write the last frame to a PNG file\n"
           "  --ui-dump FILE      write the labels the last frame shows (JSON lines)\n"
           "  --input-script FILE play a timed input script (JSON)\n"
           "  --random-input N    random input from seed N (soak runs)\n"
           "  --state-hash        print the hash of the game state at the end\n"
           "  SIGUSR1 prints the resident size and the live and pooled objects\n"
           "  --help              show this text\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    AppOptions& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            // A following option is not taken as a value: "--frames --headless" is an error. A
            // single dash passes, so "--frames -5" reaches the range check and gets its message
            // there.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                r.error = "option " + a + " needs a value";
                return false;
            }
            // Advances the loop's own index, so the value is not read again as an option.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            std::int64_t n = 0;
            if (!value(v)) return r;
            if (!ParseNumber(v, n) || n < 0) { r.error = "--frames needs a whole number >= 0, got \"" + v + "\""; return r; }
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v)) return r;
            // from_chars accepts "inf" and "nan", so finiteness is tested; nan would also slip
            // past s < 0.
            if (!ParseNumber(v, s) || !std::isfinite(s) || s < 0) { r.error = "--seconds needs a number >= 0, got \"" + v + "\""; return r; }
            o.seconds = s;
        } else if (a == "--seed") {
            std::uint32_t n = 0;
            if (!value(v)) return r;
            // An unsigned target makes from_chars refuse a minus sign, so no test for n < 0 is
            // needed.
            if (!ParseNumber(v, n)) { r.error = "--seed needs a whole number from 0 to 4294967295, got \"" + v + "\""; return r; }
            o.seed = n;
        } else if (a == "--random-input") {
            std::uint32_t n = 0;
            if (!value(v)) return r;
            if (!ParseNumber(v, n)) { r.error = "--random-input needs a whole number from 0 to 4294967295, got \"" + v + "\""; return r; }
            o.randomInput = n;
        } else if (a == "--state-hash") {
            o.stateHash = true;
        } else if (a == "--input-script") {
            if (!value(o.inputScript)) return r;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
        } else if (a == "--scene") {
            if (!value(o.scene)) return r;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return r;
        } else if (a == "--ui-dump") {
            if (!value(o.uiDump)) return r;
        } else {
            r.error = "unknown option \"" + a + "\"";
            return r;
        }
    }
    return r;
}

}  // namespace sky
