/*
 * Parses the iTunSMPB text into delay, padding and length. next_hex() skips leading spaces and
 * tabs, then reads one word of hexadecimal digits, stopping at a space or NUL.
 * parse_itunes_gapless() reads four words in order and drops the first.
 */
#include "audio/mp4/itunes_gapless.h"

namespace audio {

namespace {

// The next word of hexadecimal digits of at most `max_digits`, after spaces.
std::optional<uint64_t> next_hex(std::string_view& text, size_t max_digits) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    uint64_t value = 0;
    size_t digits = 0;
    // A tab skips before a word but does not end one; inside a word it is rejected as a non-digit.
    while (!text.empty() && text.front() != ' ' && text.front() != '\0') {
        const char c = text.front();
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return std::nullopt;
        // The digit cap keeps the value within 64 bits; a 9-digit delay fails the 8-digit limit.
        if (++digits > max_digits) return std::nullopt;
        value = value << 4 | static_cast<uint64_t>(d);
        text.remove_prefix(1);
    }
    if (digits == 0) return std::nullopt;
    return value;
}

}  // namespace

std::optional<ItunesGapless> parse_itunes_gapless(std::string_view text) {
    const auto reserved = next_hex(text, 8);
    const auto delay = next_hex(text, 8);
    const auto padding = next_hex(text, 8);
    const auto length = next_hex(text, 16);
    // A length of 0 is rejected even when all four words parse.
    if (!reserved || !delay || !padding || !length || *length == 0) return std::nullopt;
    return ItunesGapless{*delay, *padding, *length};
}

}  // namespace audio
