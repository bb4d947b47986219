#pragma once
// A small JSON reader and writer for skin sources. Every value remembers the
// line it started on, so errors can point into the source; objects keep their
// members in source order and refuse duplicate keys.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace skinc {

class JsonValue {
public:
    enum class Type { null, boolean, number, string, array, object };
    using Member = std::pair<std::u16string, JsonValue>;

    // Out of line, where Member is complete: a value holds a vector of pairs
    // of itself, which clang's library checks refuse to destroy in here.
    JsonValue();
    JsonValue(const JsonValue&);
    JsonValue(JsonValue&&) noexcept;
    JsonValue& operator=(const JsonValue&);
    JsonValue& operator=(JsonValue&&) noexcept;
    ~JsonValue();

    Type type = Type::null;
    int line = 0;
    bool boolean = false;
    double number = 0;
    bool integral = false;  // written without fraction or exponent
    std::int64_t integer = 0;
    std::u16string string;
    std::vector<JsonValue> array;
    std::vector<Member> object;

    bool is(Type t) const { return type == t; }
    // The member of an object with that key, or null.
    const JsonValue* member(std::u16string_view key) const;
};

// Parses `text` as one JSON value. On failure returns false and sets `error`
// to "line N: reason".
bool parse_json(std::string_view text, JsonValue& value, std::string& error);

// Writes a string literal with the escapes JSON needs; other characters go out as UTF-8.
std::string json_quote(std::u16string_view text);

}  // namespace skinc
