#pragma once
// The skin's static text: a background picture with lines of text laid out in
// a box inside it (wrapping, "…" for cut text, growing to fit with AutoSize,
// "\n" written as two characters as a line break). It never takes the focus
// and never reacts to taps. Lines are laid out again on every text, size or
// skin change; painting never changes them.
#include <string>
#include <vector>

#include "skin/controls/text_block.h"
#include "skin/form/control.h"

namespace skinner {

class ControlFrame : public Control {
public:
    ControlFrame(Container& container, std::u16string name, int mode = mode_skinned);

    // Stores a different text, lays it out again and repaints.
    void set_text(const std::u16string& text);
    const std::u16string& text() const { return text_; }

    void paint(host::DeviceContext& dc, host::Point dirty_origin, host::Size dirty_size) override;
    void set_rect(host::Point position, host::Size size) override;
    // The design size, grown per axis to the text extent (only with AutoSize
    // does the extent hold the text; otherwise it is just the margins).
    host::Size minimum_size() const override;
    void read_properties() override;
    // Breaks the text into lines for the frame's width.
    virtual void layout(const std::u16string& text);

    const std::vector<std::u16string>& lines() const { return lines_; }
    host::Size text_extent() const { return extent_; }
    const TextBlockStyle& style() const { return style_; }

private:
    void read_frame_properties();

    TextBlockStyle style_;
    Picture background_;
    Font font_{FontDescription()};  // the default font until the skin names one
    Color normal_{0, 0, 0, 255};
    Color disabled_{0, 0, 0, 255};
    std::u16string text_;
    bool wrap_ = false;
    bool auto_size_ = false;
    std::vector<std::u16string> lines_;
    host::Size extent_;
};

}  // namespace skinner
