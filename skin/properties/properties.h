#pragma once
// The one object through which the user interface reads its skin: the loaded
// skin (PropertiesImpl) and the text dictionary of the current language. It
// answers "property P of control C on form F, or else this default", chooses
// the variant of a form that fits the device, and checks whether the skin
// suits the program at all. A form, control or kind that the code asks for
// and the skin lacks is a fatal fault: it is reported and the process ends.
// User-interface thread only: the caches are unguarded.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/gfx/geometry.h"
#include "platform/services/key_value_file.h"
#include "skin/file/skin_image.h"
#include "skin/picture/color.h"
#include "skin/picture/font.h"
#include "skin/picture/picture.h"
#include "skin/properties/properties_impl.h"

namespace skinner {

// Told when the skin was reloaded or the language changed, so that it can
// read its properties again. Forms register themselves with their properties.
class PropertiesListener {
public:
    virtual ~PropertiesListener() = default;
    virtual void on_properties_changed() = 0;
};

class Properties {
public:
    // Loads the skin; a work area of (0, 0) is computed from the screen.
    Properties(const std::u16string& skin_path, host::Size screen, host::Size workarea);
    // Takes a skin loaded elsewhere (from memory, by a tool).
    explicit Properties(std::unique_ptr<PropertiesImpl> impl);
    ~Properties();
    Properties(const Properties&) = delete;
    Properties& operator=(const Properties&) = delete;

    // Loads the skin anew (a new screen size), replacing the old load only
    // after the new one is built, then tells every listener.
    void reload(const std::u16string& skin_path, host::Size screen, host::Size workarea);
    const std::u16string& skin_path() const { return impl_->path(); }
    const PropertiesImpl& impl() const { return *impl_; }
    std::int32_t scale() const { return impl_->scale(); }

    // True when the skin is valid, suits this device, carries `tag` (an empty
    // tag accepts any) and has a design resolution that fits `screen` (or the
    // screen is (0, 0)).
    bool check_version(std::u16string_view tag, host::Size screen) const;

    // Loads a language file into a new dictionary; on failure the old one
    // stays and false is returned. On success every listener is told.
    bool load_language(const std::u16string& path);
    std::u16string translate(const std::u16string& key) const;
    std::u16string translate(const std::u16string& key, const std::u16string& default_value) const;

    // Control-level getters: property `property` of control `control` on form
    // `form`, or `default_value`. With an empty form name, `control` names a
    // kind instead. Scaled getters scale the stored value, never the default.
    Color color(std::u16string_view form, std::u16string_view control, std::u16string_view property,
                const Color& default_value);
    // A string value that is a key of the dictionary yields its text.
    std::u16string text(std::u16string_view form, std::u16string_view control,
                        std::u16string_view property, const std::u16string& default_value);
    std::int32_t scaled_integer(std::u16string_view form, std::u16string_view control,
                                std::u16string_view property, std::int32_t default_value);
    std::int32_t integer(std::u16string_view form, std::u16string_view control,
                         std::u16string_view property, std::int32_t default_value);
    host::Point point(std::u16string_view form, std::u16string_view control,
                      std::u16string_view property, host::Point default_value);
    // The system cursor a string value names ("ARROW", "IBEAM", ...), or the default.
    std::int32_t cursor(std::u16string_view form, std::u16string_view control,
                        std::u16string_view property, std::int32_t default_value);
    Picture picture(std::u16string_view form, std::u16string_view control,
                    std::u16string_view property, const Picture& default_value);
    Font font(std::u16string_view form, std::u16string_view control, std::u16string_view property,
              const Font& default_value);

    // Form-level getters: read the chosen variant of the form itself.
    std::int32_t form_integer(std::u16string_view form, std::u16string_view property,
                              std::int32_t default_value);
    host::Point form_point(std::u16string_view form, std::u16string_view property,
                           host::Point default_value);
    Picture form_picture(std::u16string_view form, std::u16string_view property,
                         const Picture& default_value);

    // The chosen variant's control list, in skin order.
    std::uint32_t control_count(std::u16string_view form);
    ControlEntry control(std::u16string_view form, std::uint32_t index);

    // The variant of `form` that fits the device, or 0; builds the selection
    // log (see selection_log()). Cached by form name.
    std::uint32_t choose_form(std::u16string_view form);
    const std::u16string& selection_log() const { return impl_->selection_log; }

    void add_listener(PropertiesListener* listener);
    void remove_listener(PropertiesListener* listener);

private:
    std::uint32_t control_node(std::u16string_view form, std::u16string_view control);
    std::uint32_t form_node(std::u16string_view form);
    void notify();
    [[noreturn]] void report_no_skin() const;
    [[noreturn]] void report_no_kind(std::u16string_view kind) const;
    [[noreturn]] void report_no_control(std::u16string_view form,
                                        std::u16string_view control) const;
    [[noreturn]] void report_no_form(std::u16string_view form) const;

    std::unique_ptr<PropertiesImpl> impl_;
    platform::KeyValueFile dictionary_;
    std::vector<PropertiesListener*> listeners_;
};

// The system cursor id of a cursor name, or 0 for an unknown name.
std::int32_t cursor_id(std::u16string_view name);

}  // namespace skinner
