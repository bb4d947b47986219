/*
 * Stores the remembered marks as text and reads that text back, refusing every field that does not
 * check out. parse_marks_file splits the text into lines, requires the version line first and
 * gives each later line to parse_line, which reads four numbers and an escaped path.
 * latest_of_each then keeps one entry per path and caps the count. format_marks_file writes only
 * songs that writable accepts, with the paths escaped by escape_path, so each written line passes
 * parse_line when read again.
 */
#include "app/marks/marks_file.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>

namespace app {
namespace {

constexpr std::string_view kVersionLine = "Tunelathe marks 1";
// The upper bound for END, in seconds (one day); marks_valid rejects anything past it.
constexpr double kLongestSong = 24.0 * 3600;

bool needs_escape(unsigned char c) {
    // Control bytes, DEL and the escape character itself; tab and newline fall in the control
    // range, so an escaped path can never split a field or a line.
    return c < 0x20 || c == 0x7F || c == '%';
}

std::string escape_path(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (unsigned char c : path) {
        if (needs_escape(c)) {
            out += '%';
            // High nibble, then low, in uppercase: '%' (0x25) becomes "%25" and a tab (0x09)
            // becomes "%09".
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The path of a line, or nothing for a bad escape, a raw control byte, a NUL,
// a relative path or one longer than the system's.
std::optional<std::string> unescape_path(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            // A '%' needs two more characters, so "%4" at the end of the text fails here.
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = hex_value(text[i + 1]), low = hex_value(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            // Any byte can come back this way, NUL included; the check after the loop rejects a
            // NUL.
            out += static_cast<char>(high << 4 | low);
            i += 2;
        } else if (needs_escape(c)) {
            return std::nullopt;
        } else {
            out += static_cast<char>(c);
        }
        // Checked after every byte, so an overlong path stops as soon as it passes the limit.
        if (out.size() > kMaxSongPathBytes) return std::nullopt;
    }
    if (out.empty() || out.front() != '/' || out.find('\0') != std::string::npos)
        return std::nullopt;
    return out;
}

template <typename T>
bool parse_number(std::string_view text, T& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

template <typename T>
std::string number_text(T value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The next tab-separated field; the last one takes the rest of the line.
std::string_view next_field(std::string_view& line, bool last) {
    if (last) return std::exchange(line, {});
    const std::size_t tab = line.find('\t');
    // With no tab left this field takes the rest of the line, later fields come out empty, and
    // parse_number rejects those.
    if (tab == std::string_view::npos) return std::exchange(line, {});
    const std::string_view field = line.substr(0, tab);
    line.remove_prefix(tab + 1);
    return field;
}

std::optional<MarkedSong> parse_line(std::string_view line) {
    // Leftover tabs stay in the path, where they are raw control bytes and make unescape_path
    // refuse the line.
    std::string_view size = next_field(line, false), mtime = next_field(line, false),
                     start = next_field(line, false), end = next_field(line, false),
                     path = next_field(line, true);
    MarkedSong song;
    if (!parse_number(size, song.key.size) || !parse_number(mtime, song.key.mtime_ns) ||
        !parse_number(start, song.marks.start) || !parse_number(end, song.marks.end) ||
        !marks_valid(song.marks))
        return std::nullopt;
    auto host_path = unescape_path(path);
    if (!host_path) return std::nullopt;
    song.key.host_path = std::move(*host_path);
    return song;
}

bool writable(const MarkedSong& song) {
    const std::string& p = song.key.host_path;
    // The same checks that marks_valid and unescape_path make on reading, so each line written
    // here reads back.
    return marks_valid(song.marks) && !p.empty() && p.front() == '/' &&
           p.size() <= kMaxSongPathBytes && p.find('\0') == std::string::npos;
}

// Keeps the last line of each path and the most recent kMaxMarkedSongs, in order.
std::vector<MarkedSong> latest_of_each(std::vector<MarkedSong> songs) {
    std::unordered_map<std::string_view, std::size_t> last;
    // Each path maps to the index of its last line; the second pass keeps only that entry, so
    // paths A, B, A leave B then A.
    for (std::size_t i = 0; i < songs.size(); ++i) last[songs[i].key.host_path] = i;
    std::vector<MarkedSong> kept;
    for (std::size_t i = 0; i < songs.size(); ++i)
        if (last[songs[i].key.host_path] == i) kept.push_back(std::move(songs[i]));
    if (kept.size() > kMaxMarkedSongs)
        kept.erase(kept.begin(), kept.end() - static_cast<std::ptrdiff_t>(kMaxMarkedSongs));
    return kept;
}

}  // namespace

bool marks_valid(const Marks& marks) {
    // START must lie in [0, END) and END must be at most one day: start 0 with end 0 fails, as
    // does any NaN or infinite value.
    return std::isfinite(marks.start) && std::isfinite(marks.end) && marks.start >= 0 &&
           marks.start < marks.end && marks.end <= kLongestSong;
}

std::vector<MarkedSong> parse_marks_file(std::string_view text) {
    if (text.size() > kMaxMarksFileBytes) return {};
    std::vector<MarkedSong> songs;
    bool first = true;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        std::string_view line = text.substr(0, newline);
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        // Strips a CR, so files with CRLF line ends read the same.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (first) {
            // The first line must equal the version line exactly; an empty text never enters the
            // loop and gives no songs.
            if (line != kVersionLine) return {};
            first = false;
            continue;
        }
        // A line that fails is dropped on its own, blank lines included.
        if (auto song = parse_line(line)) songs.push_back(std::move(*song));
    }
    return latest_of_each(std::move(songs));
}

std::string format_marks_file(const std::vector<MarkedSong>& songs) {
    std::string text(kVersionLine);
    text += '\n';
    for (const MarkedSong& song : songs) {
        if (!writable(song)) continue;
        text += number_text(song.key.size) + '\t' + number_text(song.key.mtime_ns) + '\t' +
                number_text(song.marks.start) + '\t' + number_text(song.marks.end) + '\t' +
                escape_path(song.key.host_path) + '\n';
    }
    return text;
}

}  // namespace app
