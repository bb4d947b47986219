/*
 * Turns a command line into a device path. trimmed drops the surrounding whitespace and one pair
 * of enclosing quotes. A line starting with a backslash is returned unchanged. Any other line is
 * made absolute against the current directory, normalised and mapped by to_device_path.
 */
#include "app/main_form/command_line_path.h"

#include <filesystem>
#include <system_error>

#include "host/core/text.h"
#include "host/fs/device_path.h"

namespace app {

namespace {

std::u16string trimmed(const std::u16string& text) {
    const size_t first = text.find_first_not_of(u" \t\r\n");
    if (first == std::u16string::npos) return {};
    const size_t last = text.find_last_not_of(u" \t\r\n");
    std::u16string t = text.substr(first, last - first + 1);
    // Only a pair of quotes is removed, and only when both ends carry one; a lone quote stays.
    if (t.size() >= 2 && t.front() == u'"' && t.back() == u'"') t = t.substr(1, t.size() - 2);
    return t;
}

}  // namespace

std::u16string device_path_of_command_line(const std::u16string& command_line) {
    const std::u16string line = trimmed(command_line);
    if (line.empty()) return {};
    if (line.front() == u'\\') return line;
    std::error_code error;
    const std::filesystem::path host_path =
        std::filesystem::absolute(std::filesystem::path(host::utf16_to_utf8(line)), error);
    if (error) return {};
    return host::to_device_path(host_path.lexically_normal());
}

}  // namespace app
