/*
 * Turns a FontRequest into a sized FreeType face and draws text with it. create finds a file
 * through FontLibrary, takes a shared face, adds its own FT_Size and reads ascent, descent and
 * underline metrics from it. glyph looks a character up in the cache; on a miss, face_for picks
 * the primary face or a fallback face that holds the character, and render rasterises it to 8-bit
 * coverage. measure and draw both walk the text by code point through that cache, summing advances
 * in 26.6 units.
 */
#include "host/gfx/device_font.h"

#include FT_OUTLINE_H
#include FT_SIZES_H

#include <algorithm>

#include "host/core/text.h"

namespace host {
namespace {

// Calls f(code point) for each character; unpaired surrogates become U+FFFD.
template <typename F>
void for_each_code_point(std::u16string_view text, F&& f) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        f(c);
    }
}

bool is_control(char32_t c) {
    // C0 and C1 controls; glyph caches these as empty glyphs with zero advance.
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

std::int32_t round_26_6(std::int64_t v) {
    // Rounds half up: 96 (1.5 px) becomes 128 >> 6 = 2.
    return static_cast<std::int32_t>((v + 32) >> 6);
}

bool set_size(FT_Face face, std::int32_t height) {
    if (height <= 0) {
        // Zero or negative sets the em size in pixels: 0 gives 16, and -12 gives 12.
        const FT_UInt px =
            static_cast<FT_UInt>(height == 0 ? 16 : -static_cast<std::int64_t>(height));
        return FT_Set_Pixel_Sizes(face, 0, px) == 0;
    }
    // A positive height is the whole cell, ascent plus descent.
    FT_Size_RequestRec req{};
    req.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
    req.height = static_cast<FT_Long>(height) * 64;
    return FT_Request_Size(face, &req) == 0;
}

constexpr std::int32_t kMaxPixelHeight = 2048;

}  // namespace

std::unique_ptr<DeviceFont> DeviceFont::create(const FontRequest& request) {
    FontLibrary* library = FontLibrary::instance();
    if (library == nullptr) return nullptr;
    // Heights beyond 2048 pixels either way are refused before any face is opened.
    if (request.height < -kMaxPixelHeight || request.height > kMaxPixelHeight) return nullptr;
    const auto match = library->match(utf16_to_utf8(request.face), request.weight, request.italic);
    if (!match) return nullptr;
    FaceHandle face = library->share(*match);
    // Only scalable faces are accepted; a bitmap-only face yields null.
    if (!face || !FT_IS_SCALABLE(face.get())) return nullptr;
    // The face is shared with the file's other fonts; the size is this font's.
    FT_Size size = nullptr;
    if (FT_New_Size(face.get(), &size) != 0) return nullptr;
    // The new size must be active before set_size, which sizes the face's active size; on failure
    // it is released again.
    if (FT_Activate_Size(size) != 0 || !set_size(face.get(), request.height)) {
        FT_Done_Size(size);
        return nullptr;
    }
    std::unique_ptr<DeviceFont> font(new DeviceFont());
    font->size_ = size;
    font->request_ = request;
    font->file_ = *match;
    // face->size is the size just activated, so these are this font's own metrics.
    const FT_Size_Metrics& m = face->size->metrics;
    font->ascent_ = round_26_6(m.ascender);
    font->descent_ = round_26_6(-m.descender);
    const FT_Fixed y_scale = m.y_scale;
    font->underline_offset_ =
        std::max(1, round_26_6(-FT_MulFix(face->underline_position, y_scale)));
    font->underline_thickness_ =
        std::max(1, round_26_6(FT_MulFix(face->underline_thickness, y_scale)));
    // Weight 600 or more on a face with no bold style flag is emboldened at render time; italic on
    // an upright face becomes a shear in the same way.
    font->embolden_ = request.weight >= 600 && (face->style_flags & FT_STYLE_FLAG_BOLD) == 0;
    font->slant_ = request.italic && (face->style_flags & FT_STYLE_FLAG_ITALIC) == 0;
    font->face_ = std::move(face);
    return font;
}

DeviceFont::~DeviceFont() {
    if (size_) FT_Done_Size(size_);
}

FT_Face DeviceFont::face_for(char32_t c, FT_UInt& index) const {
    index = FT_Get_Char_Index(face_.get(), c);
    if (index != 0) return face_.get();
    // Fallback faces opened earlier are tried in order before fontconfig is asked.
    for (auto& [file, face] : fallbacks_) {
        index = FT_Get_Char_Index(face.get(), c);
        if (index != 0) return face.get();
    }
    FontLibrary* library = FontLibrary::instance();
    const auto match = library->match("sans-serif", request_.weight, request_.italic, c);
    // A match in the primary file or in a known fallback adds nothing, since both were searched
    // above.
    if (match && match->file != file_.file) {
        const bool known = std::any_of(fallbacks_.begin(), fallbacks_.end(),
                                       [&](const auto& f) { return f.first == match->file; });
        if (!known) {
            FaceHandle face = library->open(*match);
            // The fallback face is opened privately, not shared, and is sized once to the primary
            // font's pixels per em.
            if (face && FT_Set_Pixel_Sizes(face.get(), 0, size_->metrics.y_ppem) == 0) {
                index = FT_Get_Char_Index(face.get(), c);
                FT_Face raw = face.get();
                // Kept even when the index is 0, so the same file is not opened again for later
                // characters.
                fallbacks_.emplace_back(match->file, std::move(face));
                if (index != 0) return raw;
            }
        }
    }
    index = 0;  // the primary face's missing-glyph box
    return face_.get();
}

DeviceFont::Glyph DeviceFont::render(FT_Face face, FT_UInt index) const {
    Glyph g;
    // The shared face draws at whichever size is active: this font's.
    if (face == face_.get() && FT_Activate_Size(size_) != 0) return g;
    // Outlines only: some look-alike faces carry one-bit bitmap strikes.
    if (slant_) {
        FT_Matrix shear{0x10000, 0x3333, 0, 0x10000};  // about 11 degrees
        FT_Set_Transform(face, &shear, nullptr);
    }
    const FT_Error loaded = FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP);
    // The transform is cleared right after loading, so other fonts on the shared face are not
    // sheared.
    if (slant_) FT_Set_Transform(face, nullptr, nullptr);
    if (loaded != 0) return g;
    FT_GlyphSlot slot = face->glyph;
    g.advance = slot->advance.x;
    if (embolden_ && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // One twenty-fourth of the em, and at least one pixel: 48 ppem gives 128 (2 px); the
        // advance grows by the same amount.
        const FT_Pos strength = std::max<FT_Pos>(64, face->size->metrics.y_ppem * 64 / 24);
        FT_Outline_EmboldenXY(&slot->outline, strength, 0);
        g.advance += strength;
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& bm = slot->bitmap;
    // A bitmap that is not grey keeps its advance but no coverage, so the character takes room but
    // draws nothing.
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
    g.width = static_cast<std::int32_t>(bm.width);
    g.rows = static_cast<std::int32_t>(bm.rows);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.rows));
    for (std::int32_t y = 0; y < g.rows; ++y) {
        // Copied row by row because the bitmap pitch can differ from its width.
        const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        std::copy_n(src, g.width, g.coverage.begin() + static_cast<std::ptrdiff_t>(y) * g.width);
    }
    return g;
}

const DeviceFont::Glyph& DeviceFont::glyph(char32_t c) const {
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    if (!is_control(c)) {
        FT_UInt index = 0;
        FT_Face face = face_for(c, index);
        g = render(face, index);
    }
    // References into an unordered_map stay valid across later inserts, so draw can hold one glyph
    // while more are cached.
    return glyphs_.emplace(c, std::move(g)).first->second;
}

std::int32_t DeviceFont::width_of(std::u16string_view text) const {
    std::int64_t pen = 0;
    for_each_code_point(text, [&](char32_t c) { pen += glyph(c).advance; });
    return round_26_6(pen);
}

Size DeviceFont::measure(std::u16string_view text) const {
    return {width_of(text), height()};
}

void DeviceFont::draw(Surface& target, const Rect& clip, std::int32_t x, std::int32_t baseline,
                      std::u16string_view text, Pixel colour) const {
    const Rect area = clip.intersect(target.bounds());
    if (area.empty()) return;
    const std::int32_t cr = red_of(colour), cg = green_of(colour), cb = blue_of(colour);
    std::int64_t pen = 0;
    for_each_code_point(text, [&](char32_t c) {
        const Glyph& g = glyph(c);
        // Each glyph's position rounds the running 26.6 pen, so fractional advances do not pile up
        // rounding error.
        const std::int32_t gx = x + round_26_6(pen) + g.left;
        const std::int32_t gy = baseline - g.top;
        pen += g.advance;
        const Rect box = Rect(gx, gy, g.width, g.rows).intersect(area);
        for (std::int32_t y = box.y; y < box.bottom(); ++y) {
            const std::uint8_t* cov = g.coverage.data() + (y - gy) * g.width;
            Pixel* row = target.row(y);
            for (std::int32_t px = box.x; px < box.right(); ++px) {
                const std::int32_t a = cov[px - gx];
                if (a == 0) continue;
                const Pixel d = row[px];
                if (a == 255) {
                    row[px] = colour;
                    continue;
                }
                const auto mix = [a](std::int32_t s, std::int32_t dst) {
                    // Per-channel blend, rounded: a = 128, s = 255 and dst = 0 give (32640 + 127)
                    // / 255 = 128.
                    return static_cast<Pixel>((s * a + dst * (255 - a) + 127) / 255);
                };
                row[px] =
                    (mix(cr, red_of(d)) << 16) | (mix(cg, green_of(d)) << 8) | mix(cb, blue_of(d));
            }
        }
    });
    if (request_.underline) {
        const Rect line =
            Rect(x, baseline + underline_offset_, round_26_6(pen), underline_thickness_)
                .intersect(area);
        for (std::int32_t y = line.y; y < line.bottom(); ++y) {
            std::fill_n(target.row(y) + line.x, line.width, colour);
        }
    }
}

}  // namespace host
