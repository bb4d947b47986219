#include "host/gfx/font_library.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <filesystem>

namespace host {
namespace {

// Folders with extra faces that fontconfig does not search by default (a
// Tahoma look-alike family is installed here by one Debian package).
constexpr const char* kExtraFontDirs[] = {"/usr/share/wine/fonts"};

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternHandle = std::unique_ptr<FcPattern, PatternDeleter>;

struct CharSetDeleter {
    void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};

}  // namespace

void FaceDeleter::operator()(FT_Face face) const {
    FT_Done_Face(face);
}

FontLibrary* FontLibrary::instance() {
    static FontLibrary* const library = []() -> FontLibrary* {
        if (!FcInit()) return nullptr;
        // fontconfig keeps its configuration until told to let go; released at
        // exit, it is gone before leak checking looks. Our patterns are all
        // destroyed after each match, and FreeType's faces do not depend on it.
        std::atexit([] { FcFini(); });
        auto* lib = new FontLibrary();
        if (FT_Init_FreeType(&lib->library_) != 0) {
            delete lib;
            return nullptr;
        }
        for (const char* dir : kExtraFontDirs) {
            std::error_code ec;
            if (std::filesystem::is_directory(dir, ec)) {
                FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(dir));
            }
        }
        return lib;
    }();
    return library;
}

FontLibrary::~FontLibrary() {
    for (auto& [file, face] : shared_) FT_Done_Face(face);
    if (library_ != nullptr) FT_Done_FreeType(library_);
}

std::optional<FontFileMatch> FontLibrary::match(const std::string& family, int weight, bool italic,
                                                std::optional<char32_t> needed) const {
    if (needed) return find(family, weight, italic, needed);
    const auto key = std::make_tuple(family, weight, italic);
    if (const auto known = matches_.find(key); known != matches_.end()) return known->second;
    return matches_[key] = find(family, weight, italic, needed);
}

std::optional<FontFileMatch> FontLibrary::find(const std::string& family, int weight, bool italic,
                                               std::optional<char32_t> needed) const {
    PatternHandle pattern(FcPatternCreate());
    if (!pattern) return std::nullopt;
    const std::string name = family.empty() ? std::string("sans-serif") : family;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(weight <= 0 ? 400 : weight));
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    if (needed) {
        std::unique_ptr<FcCharSet, CharSetDeleter> chars(FcCharSetCreate());
        FcCharSetAddChar(chars.get(), *needed);
        FcPatternAddCharSet(pattern.get(), FC_CHARSET, chars.get());
    }
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternHandle found(FcFontMatch(nullptr, pattern.get(), &result));
    if (!found) return std::nullopt;
    if (needed) {
        FcCharSet* have = nullptr;
        if (FcPatternGetCharSet(found.get(), FC_CHARSET, 0, &have) != FcResultMatch ||
            !FcCharSetHasChar(have, *needed)) {
            return std::nullopt;
        }
    }
    FcChar8* file = nullptr;
    if (FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
    FontFileMatch m;
    m.file = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(found.get(), FC_INDEX, 0, &m.index);
    return m;
}

namespace {

// A face's file read through its descriptor rather than mapped whole: a
// mapped font file (most of a megabyte) becomes resident page by page as
// glyphs and tables are touched, in every face opened on it, while reads bring
// in only the tables and glyphs used.
unsigned long read_font(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                        unsigned long count) {
    if (offset > stream->size) return count == 0 ? 1 : 0;  // a seek past the end fails
    if (count == 0) return 0;
    const int fd = static_cast<int>(stream->descriptor.value);
    unsigned long done = 0;
    while (done < count) {
        const ssize_t n = pread(fd, buffer + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<unsigned long>(n);
    }
    return done;
}

void close_font(FT_Stream stream) {
    ::close(static_cast<int>(stream->descriptor.value));
    delete stream;
}

}  // namespace

FaceHandle FontLibrary::open(const FontFileMatch& match) const {
    const int fd = ::open(match.file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (fstat(fd, &st) != 0 || st.st_size <= 0 ||
        static_cast<unsigned long long>(st.st_size) > 0xFFFFFFFFull) {
        ::close(fd);
        return nullptr;
    }
    auto* stream = new FT_StreamRec{};
    stream->descriptor.value = fd;
    stream->size = static_cast<unsigned long>(st.st_size);
    stream->read = read_font;
    stream->close = close_font;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = stream;
    FT_Face face = nullptr;
    // FreeType closes the stream (close_font) when the face goes, and when
    // opening it fails.
    if (FT_Open_Face(library_, &args, match.index, &face) != 0) return nullptr;
    return FaceHandle(face);
}

FaceHandle FontLibrary::share(const FontFileMatch& match) const {
    const auto key = std::make_pair(match.file, match.index);
    auto known = shared_.find(key);
    if (known == shared_.end()) {
        FaceHandle face = open(match);
        if (!face) return nullptr;
        known = shared_.emplace(key, face.release()).first;
    }
    if (FT_Reference_Face(known->second) != 0) return nullptr;
    return FaceHandle(known->second);
}

}  // namespace host
