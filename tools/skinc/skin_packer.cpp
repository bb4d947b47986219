/*
 * Packs the picture files a compiled skin names into ZIP entries. For each picture it lists the
 * picture's folder, keeps image files whose stem is the picture name plus a known scale or mask
 * suffix, and fails when none of them is a colour image. The files are sorted, read whole and
 * added once each, under the picture's own subfolder.
 */
#include "tools/skinc/skin_packer.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "host/core/text.h"

namespace skinc {

namespace fs = std::filesystem;

namespace {

// The kinds of picture the loader reads from an archive entry; a JPEG packed
// into the archive would never be found there.
bool is_image_extension(std::string ext) {
    // Lowercased first, so "mark.PNG" counts as well.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return ext == ".gif" || ext == ".bmp" || ext == ".png";
}

// The suffix after a picture name: "", "_x<scale>", each optionally followed
// by a mask suffix "_1" or "_8". False for anything else.
bool parse_variant(std::string_view s, bool& mask) {
    // "_x2_8" gives true with mask set, and "_x2" gives true without a mask. "_xa" is false
    // because no digit follows. "_x" is too short to be a scale and is not a mask, so it is also
    // false.
    if (s.size() > 2 && s[0] == '_' && s[1] == 'x') {
        std::size_t i = 2;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        if (i == 2) return false;
        s = s.substr(i);
    }
    mask = s == "_1" || s == "_8";
    return s.empty() || mask;
}

bool read_bytes(const fs::path& p, std::vector<std::uint8_t>& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

bool gather_pictures(const SkinSource& skin, const fs::path& folder, std::vector<ZipEntry>& entries,
                     std::string& error) {
    std::set<std::string> packed;
    for (const std::u16string& wide : skin.pictures) {
        std::string name = host::utf16_to_utf8(wide);
        // Picture names may use backslashes; these become slashes so the name can be joined as a
        // path on this machine.
        std::replace(name.begin(), name.end(), '\\', '/');
        const fs::path base = folder / name;
        const fs::path dir = base.parent_path();
        const std::string stem = base.filename().string();
        std::error_code ec;
        bool colour = false;
        std::vector<fs::path> found;
        // An unreadable or missing folder gives no entries, which leads to the error below.
        for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
            const std::string file_stem = e.path().stem().string();
            bool mask = false;
            // The stem must start with the picture name and the rest must be a variant, so for
            // "mark" the file "mark_x2_8.png" is kept and "marker.png" is not.
            if (!e.is_regular_file() || !is_image_extension(e.path().extension().string()) ||
                file_stem.compare(0, stem.size(), stem) != 0 ||
                !parse_variant(std::string_view(file_stem).substr(stem.size()), mask))
                continue;
            colour = colour || !mask;
            found.push_back(e.path());
        }
        if (!colour) {
            error = "picture \"" + name + "\": no image file for it in " + dir.string();
            return false;
        }
        // Sorting keeps the archive's entry order the same on every run.
        std::sort(found.begin(), found.end());
        for (const fs::path& p : found) {
            std::string entry =
                fs::path(name).parent_path().empty()
                    ? p.filename().string()
                    : (fs::path(name).parent_path() / p.filename()).generic_string();
            // Pictures listed twice would match the same files, so the set keeps only the first
            // entry for each name.
            if (!packed.insert(entry).second) continue;
            ZipEntry z{entry, {}};
            if (!read_bytes(p, z.data)) {
                error = "picture \"" + name + "\": cannot read " + p.string();
                return false;
            }
            entries.push_back(std::move(z));
        }
    }
    return true;
}

}  // namespace skinc
