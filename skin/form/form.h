#pragma once
// A form: one skinned top-level window (the main window, each dialog, the
// progress window). It is the Container of its controls, bound to a window
// through its FormImpl, which turns window messages into calls on the form and
// double-buffers the painting. do_modal runs a form until it closes; every
// form runs that way, nested for dialogs, and the same loop serves every other
// window of the thread (the scheduler's hidden window among them).
//
// Notification slots a subclass does not handle go to the listener given at
// construction. User-interface thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "skin/form/container.h"
#include "skin/form/owning_form.h"
#include "skin/picture/picture.h"
#include "skin/properties/properties.h"

namespace skinner {

class FormButton;
class FormImpl;
class MenuManager;
class MenuProvider;

// The window messages the form engine posts to itself.
inline constexpr std::uint32_t WM_FORM_KEY = 0x0402;       // a key with its character
inline constexpr std::uint32_t WM_END_MODAL = 0x0421;      // ends the named form's loop
inline constexpr std::uint32_t WM_EXTERNAL_TEXT = 0x0422;  // a queued copy-data text waits
inline constexpr char16_t kScreenResolutionCommand[] = u"#ScreenResolution#";

class Form : public Container, public OwningForm, public PropertiesListener {
public:
    // Creates the window (visible), reads the form's skin, joins the live
    // forms, places the window and creates the auto controls. A form the skin
    // lacks ends the process (the fatal report of Properties).
    Form(Form* owner, Properties& properties, std::u16string name, EventSink* listener);
    ~Form() override;

    void reload() override;
    // The container's routing, then Esc and Enter press the first visible,
    // enabled cancel and default button (reported as not consumed).
    bool on_keydown(platform::KeyCode key) override;
    bool on_keyup(platform::KeyCode key) override;

    // The window: activation, placement, closing.
    virtual void on_activated() {}
    virtual void on_deactivated() {}
    virtual void place_window();
    virtual bool can_close() { return true; }
    // Text another process sent (copy data); by default the form comes to the front.
    virtual void on_external_text(const std::u16string& text);
    virtual void on_picture_failed_to_load(const Picture& picture);

    // Runs the form until it is closed.
    void do_modal();
    // Asks the window to close (WM_CLOSE): can_close decides.
    void close();

    // OwningForm
    void invalidate(host::Point origin, host::Size size) override;
    std::uint32_t set_timer(double seconds) override;
    void kill_timer(std::uint32_t id) override;
    host::Hwnd window() const override;
    Form* as_form() override { return this; }
    void invalidate_all();

    // At most one main-menu control; a second registration or a mismatched
    // removal is a fatal fault.
    void register_menu_main(Control* control);
    void unregister_menu_main(Control* control);
    Control* menu_main() const { return menu_main_; }
    MenuManager* menu_manager() const;
    // What the form's menus are assembled from, in menu order (the menus
    // keep it: skin/controls/form_menus.h).
    std::vector<MenuProvider*>& menu_providers() { return menu_providers_; }

    // The title bar's OK buttons; the shell shows OK while there is one.
    void register_button_ok(FormButton* button);
    void unregister_button_ok(FormButton* button);
    // Enter presses the default buttons, Esc the cancel buttons.
    void add_default_button(FormButton* button);
    void add_cancel_button(FormButton* button);
    void remove_button(FormButton* button);

    Form* owner() const { return owner_; }
    bool in_modal() const { return in_modal_; }
    bool full_screen() const { return full_screen_; }
    // Takes effect from the next do_modal (or at once for the current form).
    void set_full_screen(bool full_screen);
    const Picture& background() const { return background_; }
    FormImpl& impl() { return *impl_; }

    // The forms alive now (creation order) and the one in do_modal.
    static const std::vector<Form*>& live_forms();
    static Form* current();
    // The window class of every form: "SkinnerClass_" + the instance name
    // ("Tunelathe" unless the application sets another before its first form).
    static void set_instance_name(std::u16string name);
    static const std::u16string& instance_name();

    void on_properties_changed() override { reload(); }

private:
    friend class FormImpl;
    void read_form_properties();
    void run_modal_loop(bool nested);
    void press_first(std::vector<FormButton*>& list, bool press);
    // The first visible, enabled button of a list (Enter, Esc, the title
    // bar's OK), or null.
    static FormButton* first_live(const std::vector<FormButton*>& list);
    // Tells the shell whether this form has the whole screen, when that changed.
    void show_full_screen();
    // Every form lays out again when the modal form's full-screen state is no
    // longer what it was.
    void work_area_changed(bool was_full_screen);

    Form* owner_;
    Properties& properties_;
    std::unique_ptr<FormImpl> impl_;
    Control* menu_main_ = nullptr;
    std::vector<MenuProvider*> menu_providers_;
    std::vector<FormButton*> default_buttons_;
    std::vector<FormButton*> cancel_buttons_;
    std::vector<FormButton*> ok_buttons_;
    Picture background_;
    std::int32_t start_x_ = 0;
    std::int32_t start_y_ = 0;
    bool full_screen_ = false;
    bool in_modal_ = false;
    bool end_requested_ = false;
};

}  // namespace skinner
