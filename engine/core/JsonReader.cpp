/*
 * Turns JSON text into a document or into an error with a position. A cheap bracket scan refuses
 * deep nesting first, then the real parse runs with exceptions off. Only when that parse fails is
 * the text read a second time, by a handler that builds nothing and records where and why parsing
 * stopped. The file-based entry points add the file name in front of the same message.
 */
#include "engine/core/JsonReader.h"

#include <fstream>
#include <iterator>

namespace sky {
namespace {

std::string Where(std::string_view text, std::size_t offset) {
    // The parser's position can lie past the end when the text stops too early.
    offset = std::min(offset, text.size());
    const std::string_view read = text.substr(0, offset);
    std::size_t line = 1;
    for (char c : read)
        if (c == '\n') ++line;
    const std::size_t lineStart = read.rfind('\n') == std::string_view::npos ? 0 : read.rfind('\n') + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart);
}

// The offset just past the first bracket that opens level kMaxJsonDepth + 1,
// or npos. Brackets inside strings do not count.
std::size_t TooDeepAt(std::string_view text) {
    std::size_t depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string and an escaped backslash does not escape what follows it.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 256, a run of 257 opening brackets stops at index 256 and returns
            // 257, which Where reports as column 257.
            if (++depth > kMaxJsonDepth) return i + 1;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closing bracket at depth 0 is ignored, as the unsigned depth would wrap; the
            // parser reports it later.
            --depth;
        }
    }
    return std::string_view::npos;
}

// Builds nothing: only notes where and why the parser stopped.
class ErrorFinder : public nlohmann::json_sax<Json> {
public:
    std::size_t offset = 0;
    std::string reason = "unreadable";

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    // Returning false ends the parse, so the first error is the one kept.
    bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception& e) override {
        offset = position;
        if (e.id == 406) {  // a number beyond the range of a double
            // Keeps the message short: a number of 30 characters is cut to its first 20 plus
            // "...", while one of 24 is shown whole.
            const std::string number = lastToken.size() > 24 ? lastToken.substr(0, 20) + "..." : lastToken;
            reason = "number " + number + " is out of range";
            return false;
        }
        // "[json.exception.parse_error.101] parse error at line 1, column 9: syntax error ..." -> "syntax error ..."
        std::string_view what = e.what();
        // Both prefixes are dropped because Where already gives the position. Text that lacks the
        // expected form is kept as it is.
        if (auto close = what.find("] "); what.starts_with("[json.exception.") && close != what.npos)
            what.remove_prefix(close + 2);
        if (what.starts_with("parse error"))
            if (auto colon = what.find(": "); colon != what.npos) what.remove_prefix(colon + 2);
        reason = std::string(what);
        return false;
    }
};

}  // namespace

bool ParseJsonText(std::string_view text, Json& out, std::string& error) {
    if (const std::size_t at = TooDeepAt(text); at != std::string_view::npos) {
        error = Where(text, at) + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    try {
        // With exceptions off, a syntax error gives a discarded value that carries no reason,
        // hence the second pass below.
        Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
        if (!parsed.is_discarded()) {
            // The only write to out, so a failed parse leaves the caller's document as it was.
            out = std::move(parsed);
            return true;
        }
        ErrorFinder finder;
        Json::sax_parse(text.begin(), text.end(), &finder);
        error = Where(text, finder.offset) + ": invalid JSON: " + finder.reason;
    } catch (const Json::exception& e) {
        error = std::string("invalid JSON: ") + e.what();
    }
    return false;
}

bool ParseJson(std::string_view text, const std::string& file, Json& out, std::string& error) {
    if (ParseJsonText(text, out, error)) return true;
    error = file + ": " + error;
    return false;
}

bool ReadJsonFile(const std::filesystem::path& path, const std::string& file, Json& out, std::string& error) {
    // Binary mode avoids newline translation, so reported columns count the bytes stored on disk.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = file + ": cannot open the file";
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseJson(text, file, out, error);
}

}  // namespace sky
