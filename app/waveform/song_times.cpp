/*
 * Formats the song view's texts. Each time is clamped to 0 to 1e12 seconds and rounded to tenths,
 * then written as minutes and seconds (hours added from 3600 s), the given decimal point and the
 * tenths digit. fragment_text fills a pattern's "%s" slots in order with the start, the end and
 * the length, and appends any values left over.
 */
#include "app/waveform/song_times.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "host/core/text.h"

namespace app {
namespace {

std::u16string tenths_text(long long tenths, const char* format_whole, long long whole,
                           std::u16string_view point) {
    char text[48];
    // format_whole receives only the whole seconds; the tenths digit is appended after the point.
    std::snprintf(text, sizeof text, format_whole, whole);
    return host::utf8_to_utf16(text) + std::u16string(point) +
           static_cast<char16_t>(u'0' + tenths % 10);
}

}  // namespace

std::u16string clock_text(double seconds, std::u16string_view point) {
    if (!std::isfinite(seconds)) seconds = 0;
    // Rounded once to whole tenths before splitting, so the digits carry: 59.96 s gives 600 tenths
    // and "1:00.0", never "0:59.10".
    const long long tenths = std::llround(std::clamp(seconds, 0.0, 1e12) * 10);
    const long long whole = tenths / 10;
    char text[48];
    if (whole >= 3600) {
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                      whole % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    }
    return host::utf8_to_utf16(text) + std::u16string(point) +
           static_cast<char16_t>(u'0' + tenths % 10);
}

std::u16string position_text(double position, double length, std::u16string_view point) {
    return clock_text(position, point) + u" / " + clock_text(length, point);
}

std::u16string fragment_text(std::u16string_view pattern, double start, double end,
                             std::u16string_view point, std::u16string_view unit) {
    // The length from the bounds as shown, so the three figures agree.
    const auto shown = [](double s) {
        return std::isfinite(s) ? std::llround(std::clamp(s, 0.0, 1e12) * 10) : 0ll;
    };
    // Clamped to 0, so an end before the start shows a length of 0.0.
    const long long tenths = std::max(shown(end) - shown(start), 0ll);
    const std::u16string values[] = {clock_text(start, point), clock_text(end, point),
                                     tenths_text(tenths, "%lld", tenths / 10, point) +
                                         (unit.empty() ? u"" : u" " + std::u16string(unit))};
    std::u16string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Only the first three "%s" are replaced; a further "%s", or a "%" followed by anything
        // else, is copied as it stands.
        if (pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1] == u's' && next < 3) {
            out += values[next++];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    // A pattern short of "%s" still shows every value.
    for (; next < 3; ++next) out += (out.empty() ? u"" : u" ") + values[next];
    return out;
}

std::u16string song_text(std::u16string_view title, std::u16string_view artist) {
    if (artist.empty()) return std::u16string(title);
    return std::u16string(title) + u" \u2014 " + std::u16string(artist);
}

}  // namespace app
