#pragma once
// Times on the command line: seconds ("12.5"), minutes and seconds ("1:02.5")
// or hours, minutes and seconds ("1:02:03.5").
#include <optional>
#include <string>
#include <string_view>

namespace cut {

// The time in seconds; nothing for a text that is no such time (negative,
// empty, a second or minute field of 60 or more after a colon, other signs).
std::optional<double> parse_time(std::string_view text);

// "12.5 s", "90.0 s", "0.125 s": up to three decimals, at least one.
std::string format_seconds(double seconds);

}  // namespace cut
