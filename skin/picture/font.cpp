/*
 * Keeps one FontRep per distinct FontDescription in a map of weak pointers, creating it on the
 * first request; release frees it when its last Font handle goes. create turns a description into
 * a host font request and logs that request. If the device font cannot be made, the rep keeps a
 * null font, and every drawing and measuring call on it then does nothing. draw_text_ellipsis
 * measures the whole text, and only when it is too wide searches for the prefix length that leaves
 * room for the ellipsis.
 */
#include "skin/picture/font.h"

#include <map>

#include "platform/services/log.h"

namespace skinner {
namespace {

using Cache = std::map<FontDescription, std::weak_ptr<const FontRep>>;
// Exists while some font does (see the bitmap cache).
Cache* g_cache = nullptr;

// Longer face names are cut to this many UTF-16 units before the request.
constexpr std::size_t kMaxFaceLength = 31;
// The screen's resolution is logged only; sizes are computed at 96 per inch.
constexpr int kScreenDpiY = 96;
constexpr std::u16string_view kEllipsis = u"\u2026";

void release(const FontRep* rep) {
    // The entry is erased only when its weak pointer has expired, so a slot that holds another
    // live rep is kept. The map itself is deleted once empty, and the next Font creates it again.
    if (g_cache != nullptr) {
        const auto it = g_cache->find(rep->description);
        if (it != g_cache->end() && it->second.expired()) g_cache->erase(it);
        if (g_cache->empty()) {
            delete g_cache;
            g_cache = nullptr;
        }
    }
    delete rep;
}

FontRep* create(const FontDescription& description) {
    auto* rep = new FontRep{description, nullptr};
    host::FontRequest request;
    request.height = -description.pixel_height();
    request.weight = description.bold ? 700 : 400;
    request.italic = description.italic;
    request.underline = description.underline;
    request.face = description.face.substr(0, kMaxFaceLength);
    platform::get_log() << "dpiy=" << kScreenDpiY << " log_font.lfHeight=" << request.height
                        << "}\n";
    rep->device_font = host::DeviceFont::create(request);
    if (!rep->device_font)
        platform::get_log() << "ERROR: FontRep::FontRep() Failed to create font\n";
    return rep;
}

unsigned text_flags(int horizontal, int vertical) {
    // Alignment values other than 1 and 2 add no alignment flag.
    unsigned flags = host::text_single_line | host::text_no_prefix;
    if (horizontal == 1) flags |= host::text_center;
    if (horizontal == 2) flags |= host::text_right;
    if (vertical == 1) flags |= host::text_v_center;
    if (vertical == 2) flags |= host::text_bottom;
    return flags;
}

}  // namespace

Font::Font(const FontDescription& description) {
    if (g_cache == nullptr) g_cache = new Cache();
    // operator[] inserts an empty weak pointer for a new description. lock then yields null, and
    // the newly created rep fills that same slot.
    auto& slot = (*g_cache)[description];
    rep_ = slot.lock();
    if (!rep_) {
        rep_ = std::shared_ptr<const FontRep>(create(description), release);
        slot = rep_;
    }
}

void Font::draw_text(host::DeviceContext& dc, const Color& colour, std::u16string_view text,
                     host::Point position, host::Size size, int horizontal, int vertical) const {
    if (!has_font()) return;
    dc.draw_text(*rep_->device_font, to_pixel(colour), text, {position, size},
                 text_flags(horizontal, vertical));
}

void Font::draw_text_ellipsis(host::DeviceContext& dc, const Color& colour,
                              std::u16string_view text, host::Point position, host::Size size,
                              int horizontal, int vertical) const {
    if (!has_font()) return;
    // A text that already fits is drawn whole, with no search.
    if (measure_text(text).width <= size.width) {
        draw_text(dc, colour, text, position, size, horizontal, vertical);
        return;
    }
    // The longest prefix whose width plus that of "…" stays below the width.
    const std::int32_t ellipsis = measure_text(kEllipsis).width;
    // lo holds a length that fits and hi one that does not, and the loop ends when mid stops
    // moving. For example, with 10 units where 6 fit and 7 do not, mid goes 5, 7, 6, 6, and the
    // result is lo = 6.
    std::size_t lo = 0, hi = text.size();
    for (;;) {
        const std::size_t mid = (lo + hi) / 2;
        if (measure_text(text.substr(0, mid)).width + ellipsis >= size.width) {
            if (hi == mid) break;
            hi = mid;
        } else {
            if (lo == mid) break;
            lo = mid;
        }
    }
    // Never cut between the two halves of a surrogate pair.
    if (lo > 0 && text[lo - 1] >= 0xD800 && text[lo - 1] < 0xDC00) --lo;
    std::u16string shortened(text.substr(0, lo));
    shortened += kEllipsis;
    draw_text(dc, colour, shortened, position, size, horizontal, vertical);
}

host::Size Font::measure_text(std::u16string_view text) const {
    if (!has_font()) return {0, 0};
    return rep_->device_font->measure(text);
}

std::size_t live_font_count() {
    return g_cache == nullptr ? 0 : g_cache->size();
}

}  // namespace skinner
