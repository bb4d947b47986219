#pragma once
// The process's font machinery: one FreeType library and fontconfig, which
// finds the installed face nearest to a requested family ("Tahoma" becomes an
// installed sans face when Tahoma itself is missing). Extra font folders that
// hold closer look-alikes are added to fontconfig's search when present.
// Created on first use; used from the user-interface thread only.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

namespace host {

struct FontFileMatch {
    std::string file;  // path of the font file
    int index = 0;     // face index inside the file
};

struct FaceDeleter {
    void operator()(FT_Face face) const;
};
using FaceHandle = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter>;

class FontLibrary {
public:
    // Null when FreeType or fontconfig cannot start.
    static FontLibrary* instance();

    // The nearest installed face for a family, weight (100..900) and slant;
    // with `needed` set, only faces that hold that character qualify. The
    // answers for whole families are remembered: a skin asks for the same
    // family at many sizes, and each question costs fontconfig a full match.
    std::optional<FontFileMatch> match(const std::string& family, int weight, bool italic,
                                       std::optional<char32_t> needed = std::nullopt) const;
    // Opens a face of a matched file of the caller's own; null on failure.
    FaceHandle open(const FontFileMatch& match) const;
    // The one face of a matched file that every caller shares (FreeType
    // counts the references); null on failure. Each face holds its tables in
    // memory, so fonts of one file at many sizes share it, each with a size
    // of its own (FT_New_Size) that it activates before loading glyphs and
    // that it never changes on another's behalf.
    FaceHandle share(const FontFileMatch& match) const;

    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;
    ~FontLibrary();

private:
    FontLibrary() = default;
    std::optional<FontFileMatch> find(const std::string& family, int weight, bool italic,
                                      std::optional<char32_t> needed) const;

    FT_Library library_ = nullptr;
    mutable std::map<std::tuple<std::string, int, bool>, std::optional<FontFileMatch>> matches_;
    // The shared faces, each holding the library's own reference.
    mutable std::map<std::pair<std::string, int>, FT_Face> shared_;
};

}  // namespace host
