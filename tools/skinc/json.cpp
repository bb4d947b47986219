/*
 * Reads JSON text into a tree of JsonValue and writes JSON string literals. parse_json resets the
 * target and hands the text to a Parser, which walks it once by recursive descent with one cursor
 * and one line counter. The first failure stores its reason, every caller returns false up the
 * chain, and parse adds the line number. Strings go from UTF-8 to UTF-16 while they are read;
 * json_quote goes back to UTF-8, escaping only what JSON or UTF-8 cannot carry.
 */
#include "tools/skinc/json.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "host/core/text.h"

namespace skinc {

JsonValue::JsonValue() = default;
JsonValue::JsonValue(const JsonValue&) = default;
JsonValue::JsonValue(JsonValue&&) noexcept = default;
JsonValue& JsonValue::operator=(const JsonValue&) = default;
JsonValue& JsonValue::operator=(JsonValue&&) noexcept = default;
JsonValue::~JsonValue() = default;

// A linear scan that returns the first match; the parser refuses duplicate keys, so a parsed
// object has at most one.
const JsonValue* JsonValue::member(std::u16string_view key) const {
    for (const Member& m : object)
        if (m.first == key) return &m.second;
    return nullptr;
}

namespace {

// Nesting deeper than any skin needs is refused, so hostile input cannot
// exhaust the stack.
constexpr int max_depth = 64;

// Holds a view of the text, so the text must outlive the parse; pos_ is the cursor and line_
// counts the newlines passed so far.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    // Leading and trailing whitespace are allowed, but anything else after the single value fails,
    // so "1 2" fails with "unexpected text after the value".
    bool parse(JsonValue& value, std::string& error) {
        skip_space();
        if (!parse_value(value, 0)) {
            error = "line " + std::to_string(line_) + ": " + error_;
            return false;
        }
        skip_space();
        if (pos_ != text_.size()) {
            error = "line " + std::to_string(line_) + ": unexpected text after the value";
            return false;
        }
        return true;
    }

private:
    // Keeps the reason and returns false, so call sites can write return fail(...).
    bool fail(const std::string& why) {
        error_ = why;
        return false;
    }
    bool at_end() const { return pos_ >= text_.size(); }
    // The end of the text reads as '\0', which parse_value reports as the end; a NUL byte inside
    // the text is read the same way.
    char peek() const { return at_end() ? '\0' : text_[pos_]; }

    // A newline is counted before the cursor moves past it, so line_ is always the line of the
    // next token.
    void skip_space() {
        while (!at_end()) {
            const char c = text_[pos_];
            if (c == '\n') ++line_;
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return;
            ++pos_;
        }
    }

    // substr stops at the end of the text, so "tru" at the end fails as an unknown word.
    bool expect_word(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return fail("unknown word");
        pos_ += word.size();
        return true;
    }

    // Records the start line before dispatching on the first character; depth grows by one per
    // enclosing array or object, so a value at depth 65 fails. Anything that is not a bracket,
    // quote, letter t, f or n, or the end goes to parse_number.
    bool parse_value(JsonValue& value, int depth) {
        if (depth > max_depth) return fail("nesting too deep");
        value.line = line_;
        switch (peek()) {
            case '{':
                return parse_object(value, depth);
            case '[':
                return parse_array(value, depth);
            case '"':
                value.type = JsonValue::Type::string;
                return parse_string(value.string);
            case 't':
                value.type = JsonValue::Type::boolean;
                value.boolean = true;
                return expect_word("true");
            case 'f':
                value.type = JsonValue::Type::boolean;
                return expect_word("false");
            case 'n':
                // null keeps the default type, because parse_json and the container loops pass in
                // fresh values.
                return expect_word("null");
            case '\0':
                return fail("unexpected end of text");
            default:
                return parse_number(value);
        }
    }

    // Whitespace is skipped at the top of each pass, after the opening brace and after each comma.
    bool parse_object(JsonValue& value, int depth) {
        value.type = JsonValue::Type::object;
        ++pos_;
        skip_space();
        if (peek() == '}') return ++pos_, true;
        for (;;) {
            skip_space();
            if (peek() != '"') return fail("expected a member name in quotes");
            std::u16string key;
            if (!parse_string(key)) return false;
            // Checks the members already stored, so {"a":1,"a":2} fails at the second key.
            if (value.member(key))
                return fail("duplicate member \"" + host::utf16_to_utf8(key) + "\"");
            skip_space();
            if (peek() != ':') return fail("expected ':'");
            ++pos_;
            skip_space();
            JsonValue member;
            if (!parse_value(member, depth + 1)) return false;
            value.object.emplace_back(std::move(key), std::move(member));
            skip_space();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == '}') return ++pos_, true;
            return fail("expected ',' or '}'");
        }
    }

    bool parse_array(JsonValue& value, int depth) {
        value.type = JsonValue::Type::array;
        ++pos_;
        skip_space();
        if (peek() == ']') return ++pos_, true;
        for (;;) {
            skip_space();
            JsonValue element;
            if (!parse_value(element, depth + 1)) return false;
            value.array.push_back(std::move(element));
            skip_space();
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == ']') return ++pos_, true;
            return fail("expected ',' or ']'");
        }
    }

    // Reads exactly four hex digits, high digit first: "00e9" gives 0xE9. Fewer than four
    // characters left fails before any is read.
    bool hex4(std::uint32_t& unit) {
        if (pos_ + 4 > text_.size()) return fail("short \\u escape");
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            unit <<= 4;
            if (c >= '0' && c <= '9')
                unit |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                unit |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                unit |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return fail("bad \\u escape");
        }
        return true;
    }

    // The opening quote is skipped, and plain bytes are copied in runs. Each run is converted to
    // UTF-16 when a quote or backslash ends it, so "a\nb" becomes 'a', a newline and 'b'.
    bool parse_string(std::u16string& out) {
        ++pos_;
        std::size_t run = pos_;  // start of the plain UTF-8 run
        for (;;) {
            if (at_end()) return fail("unterminated string");
            const char c = text_[pos_];
            if (c == '"' || c == '\\') {
                out += host::utf8_to_utf16(text_.substr(run, pos_ - run));
                ++pos_;
                if (c == '"') return true;
                if (at_end()) return fail("unterminated string");
                const char e = text_[pos_++];
                switch (e) {
                    case '"':
                        out += u'"';
                        break;
                    case '\\':
                        out += u'\\';
                        break;
                    case '/':
                        out += u'/';
                        break;
                    case 'b':
                        out += u'\b';
                        break;
                    case 'f':
                        out += u'\f';
                        break;
                    case 'n':
                        out += u'\n';
                        break;
                    case 'r':
                        out += u'\r';
                        break;
                    case 't':
                        out += u'\t';
                        break;
                    case 'u': {
                        std::uint32_t unit = 0;
                        if (!hex4(unit)) return false;
                        out += static_cast<char16_t>(unit);  // surrogates pass through as units
                        break;
                    }
                    default:
                        return fail("bad escape in string");
                }
                run = pos_;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                return fail("control character in string");
            } else {
                ++pos_;
            }
        }
    }

    // Scans sign, digits, fraction and exponent, then converts the scanned text with strtod. "42"
    // gives number 42, integral true, integer 42; "1e3" gives 1000 with integral false.
    bool parse_number(JsonValue& value) {
        value.type = JsonValue::Type::number;
        const std::size_t start = pos_;
        if (peek() == '-') ++pos_;
        if (!(peek() >= '0' && peek() <= '9')) return fail("unexpected character");
        while (peek() >= '0' && peek() <= '9') ++pos_;
        bool integral = true;
        if (peek() == '.') {
            integral = false;
            ++pos_;
            while (peek() >= '0' && peek() <= '9') ++pos_;
        }
        if (peek() == 'e' || peek() == 'E') {
            integral = false;
            ++pos_;
            if (peek() == '+' || peek() == '-') ++pos_;
            while (peek() >= '0' && peek() <= '9') ++pos_;
        }
        const std::string literal(text_.substr(start, pos_ - start));
        value.number = std::strtod(literal.c_str(), nullptr);
        // The magnitude limit keeps strtoll within std::int64_t, whose largest value is about
        // 9.22e18.
        value.integral = integral && std::fabs(value.number) < 9.0e18;
        if (value.integral) value.integer = std::strtoll(literal.c_str(), nullptr, 10);
        return true;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    std::string error_;
};

}  // namespace

// Resetting first means a reused value keeps nothing from an earlier parse.
bool parse_json(std::string_view text, JsonValue& value, std::string& error) {
    value = JsonValue();
    return Parser(text).parse(value, error);
}

std::string json_quote(std::u16string_view text) {
    std::string out = "\"";
    std::size_t run = 0;
    auto flush = [&](std::size_t end) { out += host::utf16_to_utf8(text.substr(run, end - run)); };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A surrogate without its partner cannot become UTF-8, so it is escaped; a proper high and
        // low pair stays in the run.
        const bool lone_surrogate =
            (c >= 0xD800 && c <= 0xDBFF &&
             !(i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)) ||
            (c >= 0xDC00 && c <= 0xDFFF &&
             !(i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF));
        if (c >= 0x20 && c != u'"' && c != u'\\' && !lone_surrogate) continue;
        flush(i);
        run = i + 1;
        char escape[8];
        if (c == u'"')
            out += "\\\"";
        else if (c == u'\\')
            out += "\\\\";
        else if (c == u'\n')
            out += "\\n";
        else if (c == u'\t')
            out += "\\t";
        else {
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
        }
    }
    flush(text.size());
    return out + "\"";
}

}  // namespace skinc
