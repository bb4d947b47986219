#include "tests/app/text_fit/fit_checker.h"

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>

#include "app/browser/file_browser.h"
#include "host/core/text.h"
#include "skin/button/control_button.h"
#include "skin/controls/control_check_box.h"
#include "skin/controls/text_block.h"
#include "skin/file/stored_archive.h"
#include "skin/picture/bitmap_rep.h"

namespace text_fit {
namespace {

std::string utf8(std::u16string_view text) {
    return host::utf16_to_utf8(text);
}

std::string size_text(host::Size s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

// The size of lines stacked as a label stacks them.
host::Size stacked_size(const std::vector<std::u16string>& lines, const skinner::Font& font) {
    host::Size total{0, 0};
    for (const auto& line : lines) {
        const host::Size s = font.measure_text(line);
        total.width = std::max(total.width, s.width);
        total.height += s.height;
    }
    return total;
}

// Every picture property a control of this program reads.
constexpr std::u16string_view kPictureProperties[] = {u"Normal",
                                                      u"NormalFocus",
                                                      u"Pressed",
                                                      u"Highlighted",
                                                      u"HighlightedFocus",
                                                      u"Disabled",
                                                      u"CheckedNormal",
                                                      u"CheckedNormalFocus",
                                                      u"CheckedPressed",
                                                      u"CheckedHighlighted",
                                                      u"CheckedHighlightedFocus",
                                                      u"CheckedDisabled",
                                                      u"Focus",
                                                      u"Background",
                                                      u"BackgroundFocus",
                                                      u"IconUp",
                                                      u"IconFolder",
                                                      u"IconAudioFile",
                                                      u"ItemNormal",
                                                      u"ItemSelection",
                                                      u"ItemHighlight",
                                                      u"ItemSelectionHighlight",
                                                      u"FrameNormal",
                                                      u"FrameHighlighted",
                                                      u"FrameDisabled",
                                                      u"Track",
                                                      u"TrackDisabled",
                                                      u"Progress",
                                                      u"Left",
                                                      u"Right",
                                                      u"Middle"};

// A picture drawn at scale 2 comes sharp from its own "_x2" artwork in the
// skin's archive (the built skins are packed); without it the scale-1
// artwork is enlarged and looks blurred.
bool has_artwork_for_scale(const skinner::Picture& picture) {
    if (picture.scale() == 1) return true;
    static std::map<std::u16string, std::unique_ptr<skinner::StoredArchive>> archives;
    auto& archive = archives[picture.skin_path()];
    if (!archive) archive = std::make_unique<skinner::StoredArchive>(picture.skin_path());
    const std::u16string name =
        picture.name() + u"_x" + host::utf8_to_utf16(std::to_string(picture.scale()));
    for (std::u16string_view extension : {u".png", u".bmp", u".gif"})
        if (archive->find(name + std::u16string(extension))) return true;
    return false;
}

}  // namespace

skinner::Control* find_control(const skinner::Container& container, std::u16string_view name) {
    for (skinner::Control* control : container.controls()) {
        if (control->name() == name) return control;
        if (skinner::Container* inner = control->inner_container())
            if (skinner::Control* found = find_control(*inner, name)) return found;
    }
    return nullptr;
}

void FitChecker::fault(const skinner::Control& control, const std::string& what) {
    faults_.push_back(place_ + ", control " + utf8(control.name()) + ": " + what);
}

void FitChecker::check_container(const skinner::Container& container) {
    for (skinner::Control* control : container.controls()) {
        if (!control->is_visible()) continue;
        check_control(*control, container);
        if (skinner::Container* inner = control->inner_container()) check_container(*inner);
    }
}

void FitChecker::check_control(skinner::Control& control, const skinner::Container& container) {
    check_pictures(control);
    if (const auto* frame = dynamic_cast<const skinner::ControlFrame*>(&control)) {
        check_inside(control, container);
        check_label(*frame);
    } else if (auto* button = dynamic_cast<skinner::ControlButton*>(&control)) {
        // A button the soft keys stand for (on a Smartphone) is not drawn.
        if (!button->drawn()) return;
        check_inside(control, container);
        check_button(control);
    } else if (dynamic_cast<app::FileBrowser*>(&control)) {
        check_inside(control, container);
        check_file_names(control);
    }
}

void FitChecker::check_label_text(skinner::ControlFrame& frame, const std::u16string& text) {
    frame.layout(text);
    check_label(frame);
}

void FitChecker::check_whole_line(skinner::ControlFrame& frame, const std::u16string& text) {
    frame.layout(text);
    // "…" is put in when the line is drawn: the line's width tells.
    const skinner::Font font = frame.font_property(
        u"Normal", frame.font_property(u"Font", skinner::Font(skinner::FontDescription())));
    const std::int32_t room = skinner::text_block_width(frame.size().width, frame.style());
    if (frame.lines().size() != 1 || frame.lines()[0] != text ||
        font.measure_text(text).width > room)
        fault(frame, "does not show \"" + utf8(text) + "\" whole on one line (" +
                         std::to_string(font.measure_text(text).width) + " of " +
                         std::to_string(room) + " pixels)");
}

// A label's lines fit when the widest is no wider than the box and together
// they are no taller than it; a single centred line may also use the smaller
// vertical margin on both sides. A label that shortens with "…" always fits.
void FitChecker::check_label(const skinner::ControlFrame& frame) {
    const skinner::TextBlockStyle& style = frame.style();
    if (style.ellipsis) return;
    const std::vector<std::u16string>& lines = frame.lines();
    std::u16string text;
    for (const auto& line : lines) text += (text.empty() ? u"" : u" ") + line;
    if (text.empty()) return;
    // The label's own font rule: a "Normal" font, else "Font", else the default.
    const skinner::Font font = frame.font_property(
        u"Normal", frame.font_property(u"Font", skinner::Font(skinner::FontDescription())));
    const host::Size needed = stacked_size(lines, font);
    host::Size room{skinner::text_block_width(frame.size().width, style),
                    frame.size().height - style.border_min.y - style.border_max.y};
    if (lines.size() == 1 && style.vertical == 1)
        room.height += 2 * std::min(style.border_min.y, style.border_max.y);
    if (needed.width <= room.width && needed.height <= room.height) return;
    std::ostringstream what;
    what << "\"" << utf8(text) << "\" needs " << size_text(needed) << " in " << lines.size()
         << (lines.size() == 1 ? " line" : " lines") << ", the label gives " << size_text(room);
    fault(frame, what.str());
}

// A button draws its text on one line, never shortened, in the font of the
// look of its state: it must fit inside its borders in every look.
void FitChecker::check_button(skinner::Control& control) {
    auto& button = static_cast<skinner::ControlButton&>(control);
    std::vector<std::u16string> texts{button.text()};
    if (auto* box = dynamic_cast<skinner::ControlCheckBox*>(&button))
        texts = {box->checked_text(), box->unchecked_text()};
    const host::Size room{button.size().width - button.border_min().x - button.border_max().x,
                          button.size().height - button.border_min().y - button.border_max().y};
    for (const auto& text : texts) {
        if (text.empty()) continue;
        for (std::size_t state = 0; state < button.looks().size(); ++state) {
            const host::Size needed = button.looks()[state].font.measure_text(text);
            if (needed.width <= room.width && needed.height <= room.height) continue;
            fault(button, "\"" + utf8(text) + "\" needs " + size_text(needed) + " in its " +
                              utf8(skinner::kButtonStateNames[state]) + " look, the button gives " +
                              size_text(room));
            break;
        }
    }
}

// The file list draws each name in the name column, inside the cell
// margins, shortened with "…" when it is wider: the row must be tall enough
// for the name's font.
void FitChecker::check_file_names(skinner::Control& control) {
    auto& browser = static_cast<app::FileBrowser&>(control);
    const auto& entries = browser.listing().entries();
    for (std::size_t row = 0; row < entries.size(); ++row) {
        const host::Rect cell = browser.cell_rect(2, static_cast<int>(row));
        const int room = cell.height - browser.cell_border_min().y - browser.cell_border_max().y;
        for (const bool selected : {false, true}) {
            const host::Size needed =
                browser.look(selected, false).font.measure_text(entries[row].name);
            if (needed.height <= room) continue;
            fault(browser, "the name \"" + utf8(entries[row].name) + "\" is " +
                               std::to_string(needed.height) + " high, its row gives " +
                               std::to_string(room));
            break;
        }
    }
}

// A picture the control names must have loaded, and its region must lie
// inside the bitmap: anything else draws nothing, or garbage.
std::string FitChecker::picture_fault(std::u16string_view property,
                                      const skinner::Picture& picture) {
    if (picture.name().empty()) return {};
    const std::string label = utf8(property) + " picture \"" + utf8(picture.name()) + "\"";
    if (!picture.has_bitmap()) return label + " did not load";
    if (!has_artwork_for_scale(picture))
        return label + " has no artwork for scale " + std::to_string(picture.scale()) +
               " and is drawn enlarged";
    const auto rep = skinner::acquire_bitmap(
        skinner::BitmapKey{picture.scale(), picture.skin_path(), picture.name()});
    const host::Point end = picture.corners()[3];
    if (end.x <= rep->color.width() && end.y <= rep->color.height()) return {};
    return label + " reaches " + std::to_string(end.x) + "," + std::to_string(end.y) +
           ", past its bitmap of " + size_text(rep->color.size());
}

void FitChecker::check_pictures(const skinner::Control& control) {
    if (control.mode() == skinner::Control::mode_not_skinned) return;
    for (std::u16string_view property : kPictureProperties) {
        const std::string what =
            picture_fault(property, control.picture_property(property, skinner::Picture()));
        if (!what.empty()) fault(control, what);
    }
}

void FitChecker::check_form_picture(skinner::Properties& properties, const std::u16string& form,
                                    std::u16string_view property) {
    const std::string what =
        picture_fault(property, properties.form_picture(form, property, skinner::Picture()));
    if (!what.empty()) faults_.push_back(place_ + ", form " + utf8(form) + ": " + what);
}

// A control that sticks out of its form or panel is cut off at its edge.
void FitChecker::check_inside(const skinner::Control& control,
                              const skinner::Container& container) {
    const host::Rect r = control.rect();
    const host::Point o = container.origin();
    const host::Size s = container.size();
    if (r.x >= o.x && r.y >= o.y && r.x + r.width <= o.x + s.width &&
        r.y + r.height <= o.y + s.height)
        return;
    fault(control, "its rectangle " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                       size_text({r.width, r.height}) + " leaves its container's " +
                       std::to_string(o.x) + "," + std::to_string(o.y) + " " + size_text(s));
}

}  // namespace text_fit
