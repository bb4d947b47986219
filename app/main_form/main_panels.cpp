/*
 * Builds each panel of the main form by binding its members to controls the skin names, and sends
 * the exact panels' keys to their buttons. Each menu entry gets an index and a soft-key placement,
 * which the helpers below supply. SavePanel::show_texts picks a place for the saved note from the
 * current layout and fills both labels in one pass.
 */
#include "app/main_form/main_panels.h"

#include "skin/controls/menu_provider.h"

namespace app {

using skinner::ControlMenu;

namespace {

// On a phone the left soft key takes the step forward; Cancel and the file
// panel's menu go to the right one.
std::u16string menu_key() {
    return std::u16string(skinner::kPlacementMenu);
}
std::u16string ok_key() {
    return std::u16string(skinner::kPlacementOk);
}

}  // namespace

FilePanel::FilePanel(skinner::Container& container)
    : ControlPanel(container, u"panelFile"),
      menu(ControlMenu::Dynamic{}, inner(), u"Menu", u":)", 0, menu_key()),
      select(inner(), u"Select", u":)", 1, ok_key()),
      browser(inner(), u"lstFiles") {}

// One class serves both marking panels: `word` picks the names, so "Start" gives "btnStart" and
// "frmStart".
OneButtonPanel::OneButtonPanel(skinner::Container& container, const std::u16string& word)
    : ControlPanel(container, u"panelOneButton"),
      cancel(inner(), u"Cancel", u":)", 0, menu_key()),
      action(inner(), word, u":)", 1, ok_key()),
      previous_marks(inner(), u"Previous_marks", u":)", 2, menu_key()),
      button(inner(), u"btn" + word),
      frame(inner(), u"frm" + word) {}

SavePanel::SavePanel(skinner::Container& container)
    : ControlPanel(container, u"panelSave"),
      cancel(inner(), u"Cancel", u":)", 0, menu_key()),
      options_entry(inner(), u"Options", u":)", 1, ok_key()),
      note(inner(), u"lblSaved"),
      summary(inner(), u"lblOptions"),
      options(inner(), u"btnOptions"),
      play(inner(), u"chkPlay"),
      exact(inner(), u"btnExact"),
      save(inner(), u"btnSave"),
      assign(inner(), u"btnAssign"),
      exit(inner(), u"btnExit") {}

namespace {

// A label that the layout hides or squeezes to zero in either dimension has no room for text.
bool has_room(const skinner::Control& label) {
    return label.size().width > 0 && label.size().height > 0;
}

}  // namespace

SavePanel::NotePlace SavePanel::show_texts(const std::u16string& text,
                                           const std::u16string& options_summary) {
    // The note's own label is preferred, then the summary's label; only when both have zero size
    // does the title carry the note.
    const NotePlace place = has_room(note)      ? NotePlace::note
                            : has_room(summary) ? NotePlace::summary
                                                : NotePlace::title;
    const bool shown = !text.empty();
    // With no note, or with the note placed elsewhere, the label goes back to its skin-given
    // "Text" property, so an old note does not stay.
    note.set_text(shown && place == NotePlace::note ? text : note.text_property(u"Text", u""));
    // The summary label shows the note only when the note took its place; otherwise it shows the
    // options summary.
    summary.set_text(shown && place == NotePlace::summary ? text : options_summary);
    return place;
}

ExactPanel::ExactPanel(skinner::Container& container, const std::u16string& word)
    : ControlPanel(container, u"panelExact"),
      cancel(inner(), u"Cancel", u":)", 0, menu_key()),
      confirm_entry(inner(), u"Confirm", u":)", 1, ok_key()),
      confirm_panel(inner(), u"panelConfirm"),
      frame(confirm_panel.inner(), u"frmConfirm" + word),
      confirm(confirm_panel.inner(), u"btnConfirm"),
      left(confirm_panel.inner(), u"btnLeft" + word),
      right(confirm_panel.inner(), u"btnRight" + word) {
    // The first repeat 0.5 s after the press, then one every 0.1 s.
    left.set_timing(0.5, 0.1, 0);
    right.set_timing(0.5, 0.1, 0);
}

skinner::ControlButton* ExactPanel::button_for(platform::KeyCode key) {
    switch (key) {
        case platform::key_left:
            return &left;
        case platform::key_right:
            return &right;
        case platform::key_enter:
            return &confirm;
        default:
            return nullptr;
    }
}

// Left, Right and Enter press their button and are consumed here; other keys go to the base panel.
// Key-up takes the same route, so each key press is matched by a release of the same button.
bool ExactPanel::on_keydown(platform::KeyCode key) {
    skinner::ControlButton* button = button_for(key);
    if (!button) return ControlPanel::on_keydown(key);
    button->press_by_key_list(true);
    return true;
}

bool ExactPanel::on_keyup(platform::KeyCode key) {
    skinner::ControlButton* button = button_for(key);
    if (!button) return ControlPanel::on_keyup(key);
    button->press_by_key_list(false);
    return true;
}

}  // namespace app
