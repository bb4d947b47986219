#include "skin/picture/bitmap_loader.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/core/text.h"
#include "host/fs/find_file.h"
#include "host/gfx/device_context.h"
#include "host/gfx/image_decoder.h"
#include "platform/services/file_stream.h"
#include "platform/services/log.h"
#include "platform/services/path_macros.h"
#include "skin/file/skin_file.h"
#include "skin/file/stored_archive.h"
#include "skin/picture/bmp_reader.h"

namespace skinner {
namespace {

// Far beyond any skin picture; keeps a stray huge file from being read whole.
constexpr std::uint32_t kMaxPictureFile = 64u << 20;

// The outcome of looking for one name: nothing there, or a candidate that
// exists, decoded or not (a candidate that exists but cannot be decoded ends
// the search).
struct Search {
    bool exists = false;
    host::Surface surface;
};

std::optional<std::vector<std::uint8_t>> read_file(const std::u16string& path) {
    platform::FileStream file(path, platform::FileStream::mode_read);
    if (!file.is_open()) return std::nullopt;
    const std::uint32_t size = file.size();
    std::vector<std::uint8_t> bytes(size <= kMaxPictureFile ? size : 0);
    if (size > kMaxPictureFile || file.read(bytes.data(), size) != size) bytes.clear();
    return bytes;
}

class PictureFinder {
public:
    PictureFinder(const std::u16string& skin_path, const std::u16string& name)
        : file_(SkinFile::open(skin_path)), folder_(folder_of(skin_path)), name_(name) {
        // The skin file as its load already read it, else scanned here.
        if (!file_) archive_.emplace(skin_path);
    }

    Search find(const std::u16string& name) {
        // Entries of the archive: GIF, then BMP (the decoder, then the direct
        // reader), then PNG.
        if (auto bytes = read_entry(name + u".gif")) return {true, host::decode_image(*bytes)};
        if (auto bytes = read_entry(name + u".bmp")) {
            host::Surface s = host::decode_image(*bytes);
            if (s.empty()) {
                BmpPixels direct = read_bmp(*bytes);
                platform::get_log()
                    << "load_zipped_image: " << name << u".bmp - " << direct.byte_count << "\n";
                s = std::move(direct.surface);
            }
            return {true, std::move(s)};
        }
        if (auto bytes = read_entry(name + u".png")) return {true, host::decode_image(*bytes)};
        // Files beside the skin; the folder is looked at once, when a picture
        // is not in the archive.
        if (!listing_) list_folder(name_);
        for (const char16_t* extension : {u".bmp", u".gif", u".jpg", u".png"}) {
            const std::u16string file = name + extension;
            if (!listed(file)) continue;
            if (auto bytes = read_file(folder_ + file)) return {true, host::decode_image(*bytes)};
        }
        return {};
    }

private:
    static std::u16string folder_of(const std::u16string& path) {
        const std::size_t slash = path.find_last_of(u"/\\");
        return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
    }

    // Every candidate file of a picture begins with its name, so one look at
    // the folder tells which ones exist; a dozen failed opens, each a search
    // of the folder for a name in any case, would cost far more.
    void list_folder(const std::u16string& name) {
        if (folder_.empty()) return;
        host::FileFind find;
        host::FindData data;
        listing_.emplace();
        for (bool more = find.first(platform::expand_path_macros(folder_ + name + u"*"), data);
             more; more = find.next(data)) {
            listing_->push_back(host::to_lower(data.name));
        }
    }
    bool listed(const std::u16string& file) const {
        if (!listing_) return true;
        // The listing holds names only: a picture in a sub-folder ("icons/ok")
        // was listed from that sub-folder.
        const std::size_t slash = file.find_last_of(u"/\\");
        const std::u16string lower =
            host::to_lower(slash == std::u16string::npos ? file : file.substr(slash + 1));
        return std::find(listing_->begin(), listing_->end(), lower) != listing_->end();
    }

    std::optional<std::vector<std::uint8_t>> read_entry(const std::u16string& name) {
        return file_ ? file_->read(name) : archive_->read(name);
    }

    std::shared_ptr<const SkinFile> file_;
    std::optional<StoredArchive> archive_;
    std::u16string folder_;
    std::u16string name_;
    std::optional<std::vector<std::u16string>> listing_;
};

// The colour bitmap of a name and its mask: "_1" (one bit) first, else "_8" (alpha).
BitmapRep load_name(PictureFinder& finder, const std::u16string& name) {
    BitmapRep rep;
    rep.color = std::move(finder.find(name).surface);
    if (rep.color.empty()) return rep;
    rep.mask = std::move(finder.find(name + u"_1").surface);
    if (rep.mask.empty()) {
        rep.mask = std::move(finder.find(name + u"_8").surface);
        rep.alpha = !rep.mask.empty();
    }
    return rep;
}

host::Surface enlarge(const host::Surface& s, std::int32_t scale) {
    host::Surface big(s.width() * scale, s.height() * scale);
    if (big.empty()) return big;
    host::DeviceContext(big).stretch_blt(big.bounds(), s, s.bounds());
    return big;
}

// A picture is named inside the skin's folder or archive. A name that starts at
// a root or climbs out with ".." could make a hostile skin read any image on
// the machine, so it is treated like a missing picture.
bool inside_skin(std::u16string_view name) {
    if (!name.empty() && (name.front() == u'/' || name.front() == u'\\')) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of(u"/\\", start);
        if (end == std::u16string_view::npos) end = name.size();
        if (name.substr(start, end - start) == u"..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

BitmapRep load_bitmaps(const BitmapKey& key) {
    if (!inside_skin(key.name)) {
        platform::get_log() << "load_bitmaps: refused " << key.name << "\n";
        return {};
    }
    PictureFinder finder(key.path, key.name);
    if (key.scale != 1) {
        // Artwork drawn for this scale is used as it is.
        BitmapRep pre =
            load_name(finder, key.name + u"_x" + host::utf8_to_utf16(std::to_string(key.scale)));
        if (!pre.color.empty()) return pre;
    }
    BitmapRep rep = load_name(finder, key.name);
    if (key.scale <= 1 || rep.color.empty()) return rep;
    rep.color = enlarge(rep.color, key.scale);
    platform::get_log() << "bmp: Width=" << rep.color.width() << " Height=" << rep.color.height()
                        << " bmBitsPixel=" << 32 << " bmPlanes=" << 1 << "\n";
    if (!rep.mask.empty()) {
        rep.mask = enlarge(rep.mask, key.scale);
        platform::get_log() << "bitmap_info_a: bmBitsPixel=" << 32 << " bmPlanes=" << 1 << "\n";
    }
    return rep;
}

}  // namespace skinner
