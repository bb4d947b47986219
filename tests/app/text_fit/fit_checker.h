#pragma once
// Measures what a laid-out form shows against the room its controls give it,
// with the controls' own fonts, margins, wrapping and "…" rule: a label's
// lines, a button's (and a check box's) text in every look it can be drawn
// with, the file list's names, and every picture a control names (it must
// have loaded, and its region must lie inside its bitmap). Each fault becomes
// one readable line naming the place, the control and the text.
#include <string>
#include <string_view>
#include <vector>

#include "skin/controls/control_frame.h"
#include "skin/form/container.h"
#include "skin/properties/properties.h"

namespace text_fit {

class FitChecker {
public:
    // `place` heads every fault line (layout, language, form).
    explicit FitChecker(std::string place) : place_(std::move(place)) {}

    // Every visible control of the container and of the panels inside it.
    void check_container(const skinner::Container& container);
    // A form-level picture of the form (or panel template) the skin chooses.
    void check_form_picture(skinner::Properties& properties, const std::u16string& form,
                            std::u16string_view property);
    // The label laid out with `text`, as the program would set it.
    void check_label_text(skinner::ControlFrame& frame, const std::u16string& text);
    // The label shows `text` whole on one line: neither wrapped nor shortened with "…".
    void check_whole_line(skinner::ControlFrame& frame, const std::u16string& text);

    const std::vector<std::string>& faults() const { return faults_; }

private:
    void check_control(skinner::Control& control, const skinner::Container& container);
    void check_label(const skinner::ControlFrame& frame);
    void check_button(skinner::Control& control);
    void check_file_names(skinner::Control& control);
    void check_pictures(const skinner::Control& control);
    // Empty when the picture is absent or sound; else what is wrong with it.
    static std::string picture_fault(std::u16string_view property, const skinner::Picture& picture);
    void check_inside(const skinner::Control& control, const skinner::Container& container);
    void fault(const skinner::Control& control, const std::string& what);

    std::string place_;
    std::vector<std::string> faults_;
};

// The control of that name in the container or a panel inside it, or null.
skinner::Control* find_control(const skinner::Container& container, std::u16string_view name);

}  // namespace text_fit
