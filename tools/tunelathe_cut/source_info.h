#pragma once
// tunelathe-cut --info: what open_audio_source makes of a file, for people who
// want to know why a file is refused and for scripts that probe files.
#include <string>

namespace cut {

// Prints the source's format, channels, rate, bits, bitrate, length (in the
// reader's units and in seconds) and display name to stdout. Returns the exit
// status: 0 when a reader accepts the file, 1 (with a message on stderr) when
// none does.
int print_source_info(const std::string& shown_name, const std::u16string& device_path);

}  // namespace cut
