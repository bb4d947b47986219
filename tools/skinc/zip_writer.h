#pragma once
// Writes a ZIP archive whose entries are all stored (uncompressed), with the
// central directory, so ordinary archive tools can list and extract it too.
#include <cstdint>
#include <string>
#include <vector>

namespace skinc {

struct ZipEntry {
    std::string name;  // UTF-8, "/" between folders
    std::vector<std::uint8_t> data;
};

// False when an entry or the archive exceeds what a plain ZIP can hold.
bool write_stored_zip(const std::vector<ZipEntry>& entries, std::vector<std::uint8_t>& archive,
                      std::string& error);

}  // namespace skinc
