#pragma once
// The texts of the song view: times to a tenth of a second with the
// language's decimal point ("1:02.5", "1:02:03.4" past an hour), the play
// position over the song's length, the fragment's bounds and length, and the
// song's title with its artist.
#include <string>
#include <string_view>

namespace app {

// "m:ss.t", or "h:mm:ss.t" from an hour on; negative times count as 0.
std::u16string clock_text(double seconds, std::u16string_view point);
// "1:02.5 / 3:45.0".
std::u16string position_text(double position, double length, std::u16string_view point);
// The language's pattern (each "%s" takes the start, the end, then the length
// in seconds with its unit), e.g. "0:12.5–0:42.5 (30.0 s)".
std::u16string fragment_text(std::u16string_view pattern, double start, double end,
                             std::u16string_view point, std::u16string_view unit);
// "Title — Artist", or the title alone.
std::u16string song_text(std::u16string_view title, std::u16string_view artist);

}  // namespace app
