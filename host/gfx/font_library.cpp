#include "host/gfx/font_library.h"

#include <fontconfig/fontconfig.h>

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
    if (library_ != nullptr) FT_Done_FreeType(library_);
}

std::optional<FontFileMatch> FontLibrary::match(const std::string& family, int weight, bool italic,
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

FaceHandle FontLibrary::open(const FontFileMatch& match) const {
    FT_Face face = nullptr;
    if (FT_New_Face(library_, match.file.c_str(), match.index, &face) != 0) return nullptr;
    return FaceHandle(face);
}

}  // namespace host
