/*
 * Turns tagged label text into styled runs in one left-to-right scan. Parse keeps a stack per
 * style kind in State and tries each bracketed piece with ApplyTag; an accepted tag cuts the
 * pending text into a run, and a refused one stays in the text. A run takes its style from the
 * tops of the stacks, so closing a tag brings back the enclosing value. Strip joins the texts of
 * Parse's runs, so both agree on what counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace sky {

namespace {

// The inner cast matters: std::tolower is undefined for negative values, which UTF-8 bytes above
// 127 become where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Gives 0 to 15, or -1 for anything that is not a hex digit; ParseColor tests for -1 before it
// does arithmetic with the result.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Removes one matching pair of quotes. The size check keeps a lone quote from serving as both
// ends, and unmatched quotes stay part of the value. The result still points into the caller's
// text.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Separate stacks let tags of different kinds close in any order: after <b><i></b> italic is still
// on. size and scale describe the same tag, so they must be pushed and popped together.
struct State {
    std::vector<bool> bold, italic, nobr;
    std::vector<float> size, scale;
    std::vector<Color> color;
};

enum class TagKind { None, Bold, Italic, NoBreak, Size, Color };

// Compares with lower-case names, so the caller has to lower the name first.
TagKind KindOf(const std::string& name) {
    if (name == "b") return TagKind::Bold;
    if (name == "i") return TagKind::Italic;
    if (name == "nobr") return TagKind::NoBreak;
    if (name == "size") return TagKind::Size;
    if (name == "color") return TagKind::Color;
    return TagKind::None;
}

// Applies the tag in `body` (between < and >); false when it is not a valid tag.
bool ApplyTag(std::string_view body, State& st) {
    if (body.empty()) return false;
    const bool closing = body.front() == '/';
    if (closing) body.remove_prefix(1);
    std::string_view name = body, value;
    const auto eq = body.find('=');
    if (eq != std::string_view::npos) {
        name = body.substr(0, eq);
        value = Unquote(body.substr(eq + 1));
    }
    const TagKind kind = KindOf(Lower(name));
    if (kind == TagKind::None) return false;
    if (closing) {
        // A closing tag takes no value, so </size=20> is refused and stays as text.
        if (eq != std::string_view::npos) return false;
        switch (kind) {
            case TagKind::Bold: if (st.bold.empty()) return false; st.bold.pop_back(); return true;
            case TagKind::Italic: if (st.italic.empty()) return false; st.italic.pop_back(); return true;
            case TagKind::NoBreak: if (st.nobr.empty()) return false; st.nobr.pop_back(); return true;
            case TagKind::Size:
                if (st.size.empty()) return false;
                st.size.pop_back();
                st.scale.pop_back();
                return true;
            case TagKind::Color: if (st.color.empty()) return false; st.color.pop_back(); return true;
            case TagKind::None: return false;
        }
        return false;
    }
    switch (kind) {
        case TagKind::Bold:
            // Even <b=> is refused, because the test is for the equals sign and not for a
            // non-empty value.
            if (eq != std::string_view::npos) return false;
            st.bold.push_back(true);
            return true;
        case TagKind::Italic:
            if (eq != std::string_view::npos) return false;
            st.italic.push_back(true);
            return true;
        case TagKind::NoBreak:
            if (eq != std::string_view::npos) return false;
            st.nobr.push_back(true);
            return true;
        case TagKind::Size: {
            if (value.empty()) return false;
            const bool percent = value.back() == '%';
            std::string_view num = percent ? value.substr(0, value.size() - 1) : value;
            // "20px" and "20PX" both read as 20. The suffix is not removed from a percentage, so
            // "20px%" fails the full-length check below.
            if (!percent && num.size() > 2 && Lower(num.substr(num.size() - 2)) == "px") num.remove_suffix(2);
            float f = 0;
            const auto res = std::from_chars(num.data(), num.data() + num.size(), f);
            // The number must use up all of the text, so "20em" is refused. Writing !(f > 0)
            // instead of f <= 0 also turns away NaN.
            if (res.ec != std::errc() || res.ptr != num.data() + num.size() || !(f > 0)) return false;
            // A pixel size of 0 tells ResolveSize to use the scale: 150% stores 0 and 1.5, giving
            // 30 for a base size of 20, while 20 pixels stores 20 and 1. Nested percentages do not
            // multiply, since only the top entry is read.
            st.size.push_back(percent ? 0.0f : f);
            st.scale.push_back(percent ? f / 100.0f : 1.0f);
            return true;
        }
        case TagKind::Color: {
            const auto c = RichText::ParseColor(value);
            if (!c) return false;
            st.color.push_back(*c);
            return true;
        }
        case TagKind::None: return false;
    }
    return false;
}

}  // namespace

bool RichTextRun::SameStyle(const RichTextRun& o) const {
    if (bold != o.bold || italic != o.italic || noBreak != o.noBreak || size != o.size || sizeScale != o.sizeScale)
        return false;
    if (color.has_value() != o.color.has_value()) return false;
    // Both sides are known to agree on having a colour here, so testing one is enough before
    // reading the two values.
    return !color || (*color == *o.color);
}

std::optional<Color> RichText::ParseColor(std::string_view v) {
    v = Unquote(v);
    if (v.empty()) return std::nullopt;
    if (v.front() == '#') {
        const std::string_view h = v.substr(1);
        // All digits are checked first, so the two helpers below never compute with -1.
        for (char c : h)
            if (Hex(c) < 0) return std::nullopt;
        // Two digits make one channel: "80" is 8 * 16 + 0 = 128, or about 0.502.
        auto byte2 = [&](std::size_t i) { return static_cast<float>(Hex(h[i]) * 16 + Hex(h[i + 1])) / 255.0f; };
        // Multiplying by 17 repeats the digit, so the short form "8" equals "88" (136) and "f"
        // reaches the full 255.
        auto byte1 = [&](std::size_t i) { return static_cast<float>(Hex(h[i]) * 17) / 255.0f; };
        switch (h.size()) {
            case 3: return Color(byte1(0), byte1(1), byte1(2), 1.0f);
            case 4: return Color(byte1(0), byte1(1), byte1(2), byte1(3));
            case 6: return Color(byte2(0), byte2(2), byte2(4), 1.0f);
            case 8: return Color(byte2(0), byte2(2), byte2(4), byte2(6));
            default: return std::nullopt;
        }
    }
    struct Named {
        const char* name;
        unsigned rgb;
    };
    static constexpr Named names[] = {
        {"aqua", 0x00ffff},    {"black", 0x000000},   {"blue", 0x0000ff},    {"brown", 0xa52a2a},
        {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"green", 0x008000},
        {"grey", 0x808080},    {"gray", 0x808080},    {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
        {"magenta", 0xff00ff}, {"maroon", 0x800000},  {"navy", 0x000080},    {"olive", 0x808000},
        {"orange", 0xffa500},  {"purple", 0x800080},  {"red", 0xff0000},     {"silver", 0xc0c0c0},
        {"teal", 0x008080},    {"white", 0xffffff},   {"yellow", 0xffff00},
    };
    const std::string l = Lower(v);
    // Each channel is shifted down and masked out of the packed value: orange, 0xffa500, gives
    // 255, 165 and 0 before the division. Named colours are opaque.
    for (const auto& n : names)
        if (l == n.name)
            return Color(static_cast<float>((n.rgb >> 16) & 255) / 255.0f, static_cast<float>((n.rgb >> 8) & 255) / 255.0f,
                         static_cast<float>(n.rgb & 255) / 255.0f, 1.0f);
    return std::nullopt;
}

std::vector<RichTextRun> RichText::Parse(std::string_view text, bool enabled) {
    std::vector<RichTextRun> runs;
    // With markup off, brackets are ordinary characters. Empty text gives an empty list here, as
    // it does with markup on.
    if (!enabled) {
        if (!text.empty()) {
            RichTextRun r;
            r.text = std::string(text);
            runs.push_back(std::move(r));
        }
        return runs;
    }
    State st;
    RichTextRun cur;
    // Builds a run without text from the current stacks. Bold, italic and nobr depend only on
    // whether their stack is empty, so nested <b> tags need as many closing ones.
    auto snapshot = [&] {
        RichTextRun r;
        r.bold = !st.bold.empty();
        r.italic = !st.italic.empty();
        r.noBreak = !st.nobr.empty();
        if (!st.size.empty()) {
            r.size = st.size.back();
            r.sizeScale = st.scale.back();
        }
        if (!st.color.empty()) r.color = st.color.back();
        return r;
    };
    // Skipping empty text keeps <b></b> from leaving an empty run. Merging then joins the
    // neighbours: "a<b></b>c" ends as the single run "ac".
    auto flush = [&] {
        if (cur.text.empty()) return;
        if (!runs.empty() && runs.back().SameStyle(cur)) runs.back().text += cur.text;
        else runs.push_back(cur);
        cur.text.clear();
    };
    cur = snapshot();
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const auto close = text.find('>', i + 1);
            const auto nextOpen = text.find('<', i + 1);
            // The closing bracket must come before the next opening one. In "a < b <i>x" the first
            // bracket therefore stays as text and the scan still finds <i>.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen)) {
                State trial = st;
                if (ApplyTag(text.substr(i + 1, close - i - 1), trial)) {
                    // Pending text must be stored before cur is replaced, or it would be lost; it
                    // also belongs to the style that was in force before this tag.
                    flush();
                    st = std::move(trial);
                    cur = snapshot();
                    i = close + 1;
                    continue;
                }
            }
        }
        // Copying byte by byte is fine for UTF-8, as the bytes of '<' and '>' never occur inside a
        // multi-byte character.
        cur.text.push_back(text[i]);
        ++i;
    }
    flush();
    return runs;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    for (const auto& r : Parse(text, true)) out += r.text;
    return out;
}

}  // namespace sky
