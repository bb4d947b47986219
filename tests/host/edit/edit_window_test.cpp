/*
 * Tests an edit control created as a child of a grey parent window. SetUp registers the edit
 * class, creates the edit, focuses it, pumps messages until idle and then empties the recorded
 * messages, so each test sees only what it causes itself. The tests drive the control with
 * scripted "type" and "key" commands and with direct messages. They then read back the text, the
 * selection and the EN_CHANGE notifications that reached the parent.
 */
#include <gtest/gtest.h>

#include "../display/probe_windows.h"
#include "host/edit/edit_window.h"

using namespace host;

namespace {

class EditWindow : public ProbeWindows {
protected:
    Hwnd parent, edit;

    void SetUp() override {
        ProbeWindows::SetUp();
        ASSERT_TRUE(register_edit_class());
        parent = make({0, 52, 480, 536}, rgb(200, 200, 200));
        set_foreground_window(parent);
        WindowCreate c;
        c.class_name = kEditClassName;
        c.style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
        c.rect = {20, 20, 200, 30};
        c.parent = parent;
        edit = create_window(c);
        ASSERT_FALSE(is_null(edit));
        set_focus(edit);
        pump_until_idle();
        // Cleared after the pump so that messages from creating and focusing the edit are not
        // counted as changes.
        seen.clear();
    }

    // Keeps only WM_COMMAND messages sent to the parent whose high word of wparam is EN_CHANGE and
    // whose lparam is this edit's handle, so notifications from any other child are not counted.
    std::vector<Seen> changes() {
        std::vector<Seen> out;
        for (const Seen& s : of(parent, {WM_COMMAND}))
            if ((s.wparam >> 16) == EN_CHANGE && s.lparam == static_cast<LParam>(edit))
                out.push_back(s);
        return out;
    }
    std::pair<int, int> selection() {
        const LResult r = send_message(edit, EM_GETSEL, 0, 0);
        // EM_GETSEL packs the start into the low 16 bits and the end into the high 16 bits; for
        // example, a selection of 0..3 comes back as 0x30000.
        return {static_cast<int>(r & 0xFFFF), static_cast<int>(r >> 16)};
    }
};

}  // namespace

TEST_F(EditWindow, TypingAndKeysEditTheTextAndTellTheParentEachChange) {
    run("type tone");
    EXPECT_EQ(get_window_text(edit), u"tone");
    // One EN_CHANGE for each typed character, so "tone" gives four.
    EXPECT_EQ(changes().size(), 4u);
    run("key Left");
    run("key Left");
    run("key Backspace");
    // The caret starts at 4; two Lefts move it to 2, after "to", and Backspace removes the "o".
    EXPECT_EQ(get_window_text(edit), u"tne");
    run("key Home");
    run("key shift+End");
    EXPECT_EQ(selection(), std::make_pair(0, 3));
    run("type x");
    // Typing over a selection replaces the whole selection.
    EXPECT_EQ(get_window_text(edit), u"x");
    run("key Home");
    run("key Delete");
    EXPECT_EQ(get_window_text(edit), u"");
}

TEST_F(EditWindow, MessagesSetTextSelectionReadOnlyAndInputMode) {
    const std::u16string text = u"My tone";
    send_message(edit, WM_SETTEXT, 0, reinterpret_cast<LParam>(text.c_str()));
    EXPECT_EQ(get_window_text(edit), u"My tone");
    // An end of -1 selects up to the end of the text, so the selection on the 7-character text is
    // (3, 7).
    send_message(edit, EM_SETSEL, 3, -1);
    EXPECT_EQ(selection(), std::make_pair(3, 7));
    send_message(edit, EM_SETREADONLY, 1, 0);
    // Cleared so that only changes caused by typing "z" into the read-only control are counted.
    seen.clear();
    run("type z");
    EXPECT_EQ(get_window_text(edit), u"My tone");
    EXPECT_TRUE(changes().empty());
    send_message(edit, EM_SETREADONLY, 0, 0);
    send_message(edit, EM_SETINPUTMODE, 0, kInputModeNumbers);
    // Everything is selected so the typed input replaces "My tone"; the numbers input mode drops
    // the letters "a" and "b", which leaves "12".
    send_message(edit, EM_SETSEL, 0, -1);
    run("type a1b2");
    EXPECT_EQ(get_window_text(edit), u"12");
}
