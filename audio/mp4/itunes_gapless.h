#pragma once
// The encoder's gapless record that iTunes-style files carry as the text tag
// "iTunSMPB": " 00000000 DELAY PADDING LENGTH ..." in hexadecimal, counting
// sample frames at the decoder's output rate: DELAY frames of priming come
// first, then LENGTH frames of music, then PADDING frames.
#include <cstdint>
#include <optional>
#include <string_view>

namespace audio {

struct ItunesGapless {
    uint64_t delay = 0;
    uint64_t padding = 0;
    uint64_t length = 0;
};

// Nothing unless the first four words are hexadecimal numbers (the length up
// to 16 digits, the others up to 8) and the length is not 0.
std::optional<ItunesGapless> parse_itunes_gapless(std::string_view text);

}  // namespace audio
