/*
 * parse_time splits at colons and parses each field with parse_number, accumulating in base 60;
 * format_seconds prints three decimals and strips trailing zeros.
 */
#include "tools/tunelathe_cut/time_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace cut {

namespace {

// A plain non-negative decimal number: digits with at most one point.
std::optional<double> parse_number(std::string_view text, bool whole) {
    // The character set rules out signs, exponents and spaces; "1.2.3" passes it, but from_chars
    // stops at the second point, so the end check refuses it.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos)
        return std::nullopt;
    if (whole && text.find('.') != std::string_view::npos) return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> parse_time(std::string_view text) {
    double total = 0;
    int fields = 0;
    while (true) {
        const size_t colon = text.find(':');
        const bool last = colon == std::string_view::npos;
        auto value = parse_number(text.substr(0, colon), !last);
        if (!value || ++fields > 3) return std::nullopt;
        // Every field after the first counts up to 59.
        if (fields > 1 && *value >= 60) return std::nullopt;
        // "1:02:03.5" gives 1, then 62, then 3723.5; the first field has no limit, so "90:00" is
        // 5400.
        total = total * 60 + *value;
        if (last) return total;
        text.remove_prefix(colon + 1);
    }
}

std::string format_seconds(double seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", seconds);
    std::string s = text;
    while (s.size() > 1 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
    return s + " s";
}

}  // namespace cut
