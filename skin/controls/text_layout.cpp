#include "skin/controls/text_layout.h"

namespace skinner {
namespace {

bool is_break_candidate(char16_t c) {
    return c < 33 || c == u'\u200B';
}

// The scan over the text: `start` is where the current line begins, `brk`
// the last position the line may be broken at.
class LineBreaker {
public:
    LineBreaker(std::u16string_view text, std::int32_t width, const MeasureText& measure)
        : text_(text), width_(width), measure_(measure) {}

    std::vector<std::u16string> run() {
        std::size_t i = 0;
        while (i < text_.size()) {
            const char16_t c = text_[i];
            if (is_break_candidate(c)) {
                fit(i, false);
                brk_ = i;
            }
            if (c == u'\n') {
                fit(i, true);
            } else if (text_.substr(i).starts_with(kLineBreakMarker)) {
                // An overflow break ends the line before the marker without
                // taking the forced break: break again so the rest of the
                // line before the marker is not lost.
                while (fit(i, true)) {
                }
                i += kLineBreakMarker.size();
                start_ = brk_ = i;
                continue;
            }
            ++i;
        }
        fit(text_.size(), false);
        fit(text_.size(), true);
        return std::move(lines_);
    }

private:
    // True when the line overflowed and was broken at the last candidate.
    bool fit(std::size_t i, bool forced) {
        const std::u16string_view candidate =
            start_ < i ? text_.substr(start_, i - start_) : std::u16string_view();
        if (brk_ != start_ && measure_(candidate).width > width_) {
            lines_.emplace_back(text_.substr(start_, brk_ - start_));
            start_ = brk_ = brk_ + 1;
            return true;
        }
        if (forced) {
            lines_.emplace_back(candidate);
            start_ = brk_ = i + 1;
        }
        return false;
    }

    std::u16string_view text_;
    std::int32_t width_;
    const MeasureText& measure_;
    std::size_t start_ = 0;
    std::size_t brk_ = 0;
    std::vector<std::u16string> lines_;
};

}  // namespace

std::vector<std::u16string> lay_out_text(std::u16string_view text, bool wrap,
                                         std::int32_t available_width, const MeasureText& measure) {
    if (!wrap) return {std::u16string(text)};
    return LineBreaker(text, available_width, measure).run();
}

}  // namespace skinner
