/*
 * Maps a skin button's Action value and its device to an ActionChoice, the kind of action plus
 * whether the button is drawn, may take the focus, and where a soft-key entry goes.
 * choose_button_action sends Smartphones to smartphone_choice and every other device to
 * pocket_choice. Check boxes get their own smaller table. joins_default_buttons and
 * joins_cancel_buttons decide Enter and Esc list membership apart from that choice, so a hidden
 * button can still be a default or cancel button.
 */
#include "skin/controls/button_action_choice.h"

#include "skin/controls/menu_provider.h"

namespace skinner {
namespace {

ActionChoice plain(bool drawn, bool focusable) {
    return {ActionKind::plain, drawn, focusable, {}, false};
}
ActionChoice entry(std::u16string_view placement, bool drawn, bool focusable) {
    return {ActionKind::soft_key_entry, drawn, focusable, placement, false};
}
// Only soft_key_ok gets the left soft-key placement, and the title-bar kind gets an empty one.
// `solid` sets drawn, focusable and solid together, so a non-solid OK is neither drawn nor
// focusable.
ActionChoice ok(ActionKind kind, bool solid) {
    const std::u16string_view placement = kind == ActionKind::soft_key_ok ? kPlacementOk : u"";
    return {kind, solid, solid, placement, solid};
}

ActionChoice smartphone_choice(std::int32_t value, const ActionContext& c) {
    switch (value) {
        case caption:
            return {ActionKind::caption_smartphone, false, false, {}, false};
        case button_close:
            return {ActionKind::soft_key_close, false, false, u"", false};
        case button_sysmenu:
            return {ActionKind::none, false, false, {}, false};
        case button_ok:
        case button_yes:
            return entry(kPlacementOk, false, false);
        case button_cancel:
            return entry(kPlacementMenu, false, false);
        case button_no_menu:
            return plain(true, true);
        default:
            break;
    }
    // Values outside the nothing..button_simple_ok range, nothing itself included, are treated as
    // custom buttons. A skinned control that wants the focus becomes a soft-key entry with an
    // empty placement, so it goes in the right soft key's menu. Any other custom button stays
    // drawn but unfocusable.
    if (value == nothing || value > button_simple_ok || value < nothing) {
        return c.skinned_and_wants_focus ? entry(u"", false, false) : plain(true, false);
    }
    return plain(false, false);  // borders, corners, minimise, maximise, simple OK
}

ActionChoice pocket_choice(std::int32_t value, const ActionContext& c) {
    // Pocket PCs with a system version above 4 have soft keys. For example, version 5 turns OK and
    // YES into soft_key_ok entries, while version 4 keeps them as title-bar OK buttons.
    const bool soft_keys = c.system_version > 4;
    switch (value) {
        case caption:
            return {ActionKind::caption_pocket, false, false, {}, false};
        case button_close:
            return {ActionKind::close_pocket, true, true, {}, false};
        case button_sysmenu:
            return {ActionKind::none, false, false, {}, false};
        case button_ok:
            // BUTTON_OK is never drawn or focusable here, while BUTTON_YES below is solid.
            // SIMPLE_OK is always a non-solid title-bar OK, whatever the version.
            return ok(soft_keys ? ActionKind::soft_key_ok : ActionKind::ok_title_bar, false);
        case button_cancel:
            return soft_keys ? entry(kPlacementMenu, true, true) : plain(true, true);
        case button_yes:
            return ok(soft_keys ? ActionKind::soft_key_ok : ActionKind::ok_title_bar, true);
        case button_simple_ok:
            return ok(ActionKind::ok_title_bar, false);
        default:
            break;
    }
    // Border and corner pieces are hidden. Every other value, custom ones included, is an ordinary
    // drawn, focusable button.
    if (value >= border_left && value <= corner_top_right) return plain(false, false);
    return plain(true, true);
}

}  // namespace

ActionChoice choose_button_action(std::int32_t value, const ActionContext& context) {
    return context.smartphone ? smartphone_choice(value, context) : pocket_choice(value, context);
}

ActionChoice choose_check_box_action(std::int32_t value, const ActionContext& context) {
    // On a Smartphone every check box is a menu device except one whose value is button_no_menu,
    // which stays a drawn, focusable plain button.
    const bool menu_device = context.smartphone && value != button_no_menu;
    if (menu_device && context.skinned_and_wants_focus)
        return {ActionKind::check_box_entry, false, false, u"", false};
    // A menu-device check box that is not a focus-wanting skinned control stays visible but cannot
    // take the focus.
    return plain(true, !menu_device);
}

// The two lists share no value, so a button is in at most one of them.
bool joins_default_buttons(std::int32_t value) {
    return value == button_ok || value == button_yes || value == button_simple_ok;
}

bool joins_cancel_buttons(std::int32_t value) {
    return value == button_cancel || value == button_close;
}

}  // namespace skinner
