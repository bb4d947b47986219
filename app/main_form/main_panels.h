#pragma once
// The panels of the main form, each a skinned panel holding the controls the
// form expects by name. Menu entries are made with the caption ":)" and take
// the language text of their name.
#include <string>

#include "app/browser/file_browser.h"
#include "app/position/repeat_button.h"
#include "skin/button/control_button.h"
#include "skin/controls/control_check_box.h"
#include "skin/controls/control_frame.h"
#include "skin/controls/control_menu.h"
#include "skin/form/control_panel.h"

namespace app {

// "panelFile": the file list and its "Menu" and "Select" entries.
class FilePanel : public skinner::ControlPanel {
public:
    explicit FilePanel(skinner::Container& container);

    skinner::ControlMenu menu;
    skinner::ControlMenu select;
    FileBrowser browser;
};

// "panelOneButton" for the word "Start" or "Finish": "btn" + word, "frm" + word
// and the entries "Cancel" and the word, and "Previous_marks" while the song
// has remembered marks.
class OneButtonPanel : public skinner::ControlPanel {
public:
    OneButtonPanel(skinner::Container& container, const std::u16string& word);

    skinner::ControlMenu cancel;
    skinner::ControlMenu action;
    skinner::ControlMenu previous_marks;
    skinner::ControlButton button;
    skinner::ControlFrame frame;
};

// "panelSave": play the fragment, fine-tune, save, assign or leave; the save
// options ("btnOptions", the entry "Options") and their summary
// ("lblOptions"); "lblSaved" says what was saved last, else that the
// ringtone is marked.
class SavePanel : public skinner::ControlPanel {
public:
    // Where the saved note shows in the layout now: its own label where the
    // skin gives that room, else in the summary's place (the summary comes
    // back with the note's end), else nowhere on the panel (the form's title
    // is left to say it).
    enum class NotePlace { note, summary, title };

    explicit SavePanel(skinner::Container& container);

    // The saved note (empty: none, and "lblSaved" shows the skin's own text)
    // and the options summary, each where the layout has room; says where
    // the note went.
    NotePlace show_texts(const std::u16string& note, const std::u16string& summary);

    skinner::ControlMenu cancel;
    skinner::ControlMenu options_entry;
    skinner::ControlFrame note;
    skinner::ControlFrame summary;
    skinner::ControlButton options;
    skinner::ControlCheckBox play;
    skinner::ControlButton exact;
    skinner::ControlButton save;
    skinner::ControlButton assign;
    skinner::ControlButton exit;
};

// "panelExact" for "Start" or "Finish": the inner "panelConfirm" with the
// frame "frmConfirm" + word, "btnConfirm" and the repeat buttons "btnLeft" +
// word and "btnRight" + word. Left, Right and Enter press those three as long
// as the key is down.
class ExactPanel : public skinner::ControlPanel {
public:
    ExactPanel(skinner::Container& container, const std::u16string& word);

    bool on_keydown(platform::KeyCode key) override;
    bool on_keyup(platform::KeyCode key) override;
    // Left, Right and Enter.
    bool handles(platform::KeyCode key) { return button_for(key) != nullptr; }

    skinner::ControlMenu cancel;
    skinner::ControlMenu confirm_entry;
    skinner::ControlPanel confirm_panel;
    skinner::ControlFrame frame;
    skinner::ControlButton confirm;
    RepeatButton left;
    RepeatButton right;

private:
    skinner::ControlButton* button_for(platform::KeyCode key);
};

}  // namespace app
