#pragma once
// A font made ready for drawing: a FreeType face found through fontconfig,
// sized in pixels, with an anti-aliased glyph cache. Characters the face lacks
// come from the nearest installed face that has them. User-interface thread
// only (the glyph cache is unguarded).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/gfx/font_library.h"
#include "host/gfx/geometry.h"
#include "host/gfx/surface.h"

namespace host {

// What a caller asks for, in the classic terms of a logical font.
struct FontRequest {
    // Negative: the character (em) height in pixels; positive: the cell height
    // (ascent plus descent); zero: a 16-pixel character height.
    std::int32_t height = 0;
    std::int32_t weight = 400;  // 100..900; 700 is bold
    bool italic = false;
    bool underline = false;
    std::u16string face;  // family name; empty asks for the default sans face
};

class DeviceFont {
public:
    // Null when no face can be found or opened.
    static std::unique_ptr<DeviceFont> create(const FontRequest& request);
    ~DeviceFont();
    DeviceFont(const DeviceFont&) = delete;
    DeviceFont& operator=(const DeviceFont&) = delete;

    std::int32_t ascent() const { return ascent_; }
    std::int32_t descent() const { return descent_; }
    // The line height: ascent plus descent.
    std::int32_t height() const { return ascent_ + descent_; }
    const FontRequest& request() const { return request_; }
    const FontFileMatch& file() const { return file_; }

    // Width and height of the text on one line. Control characters take no
    // room; an empty text has width 0 and the line height.
    Size measure(std::u16string_view text) const;

    // Draws one line whose left edge is x and whose baseline is y, blending
    // each glyph's coverage over the surface in `colour`, inside `clip`
    // (surface coordinates; the caller has already cut it to the surface).
    void draw(Surface& target, const Rect& clip, std::int32_t x, std::int32_t baseline,
              std::u16string_view text, Pixel colour) const;

private:
    struct Glyph {
        std::vector<std::uint8_t> coverage;  // rows x width, 0..255
        std::int32_t width = 0;
        std::int32_t rows = 0;
        std::int32_t left = 0;     // bitmap origin relative to the pen
        std::int32_t top = 0;      // rows above the baseline
        std::int64_t advance = 0;  // 26.6 pixels
    };

    DeviceFont() = default;
    const Glyph& glyph(char32_t c) const;
    FT_Face face_for(char32_t c, FT_UInt& index) const;
    Glyph render(FT_Face face, FT_UInt index) const;
    // The 26.6 advance sum of a text, rounded once at the end.
    std::int32_t width_of(std::u16string_view text) const;

    FontRequest request_;
    FontFileMatch file_;
    FaceHandle face_;         // shared with the file's other fonts
    FT_Size size_ = nullptr;  // this font's size on it
    std::int32_t ascent_ = 0;
    std::int32_t descent_ = 0;
    std::int32_t underline_offset_ = 0;  // pixels below the baseline
    std::int32_t underline_thickness_ = 1;
    bool embolden_ = false;  // the face is lighter than asked for
    bool slant_ = false;     // the face is upright but italic was asked for
    mutable std::unordered_map<char32_t, Glyph> glyphs_;
    mutable std::vector<std::pair<std::string, FaceHandle>> fallbacks_;
};

}  // namespace host
