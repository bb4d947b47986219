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
ActionChoice ok(ActionKind kind, bool solid) {
    const std::u16string_view placement = kind == ActionKind::soft_key_ok ? kPlacementOk : u"";
    return {kind, solid, solid, placement, solid};
}

ActionChoice smartphone_choice(std::int32_t value, const ActionContext& c) {
    switch (value) {
        case CAPTION:
            return {ActionKind::caption_smartphone, false, false, {}, false};
        case BUTTON_CLOSE:
            return {ActionKind::soft_key_close, false, false, u"", false};
        case BUTTON_SYSMENU:
            return {ActionKind::none, false, false, {}, false};
        case BUTTON_OK:
        case BUTTON_YES:
            return entry(kPlacementOk, false, false);
        case BUTTON_CANCEL:
            return entry(kPlacementMenu, false, false);
        case BUTTON_NO_MENU:
            return plain(true, true);
        default:
            break;
    }
    if (value == NOTHING || value > BUTTON_SIMPLE_OK || value < NOTHING) {
        return c.skinned_and_wants_focus ? entry(u"", false, false) : plain(true, false);
    }
    return plain(false, false);  // borders, corners, minimise, maximise, simple OK
}

ActionChoice pocket_choice(std::int32_t value, const ActionContext& c) {
    const bool soft_keys = c.system_version > 4;
    switch (value) {
        case CAPTION:
            return {ActionKind::caption_pocket, false, false, {}, false};
        case BUTTON_CLOSE:
            return {ActionKind::close_pocket, true, true, {}, false};
        case BUTTON_SYSMENU:
            return {ActionKind::none, false, false, {}, false};
        case BUTTON_OK:
            return ok(soft_keys ? ActionKind::soft_key_ok : ActionKind::ok_title_bar, false);
        case BUTTON_CANCEL:
            return soft_keys ? entry(kPlacementMenu, true, true) : plain(true, true);
        case BUTTON_YES:
            return ok(soft_keys ? ActionKind::soft_key_ok : ActionKind::ok_title_bar, true);
        case BUTTON_SIMPLE_OK:
            return ok(ActionKind::ok_title_bar, false);
        default:
            break;
    }
    if (value >= BORDER_LEFT && value <= CORNER_TOP_RIGHT) return plain(false, false);
    return plain(true, true);
}

}  // namespace

ActionChoice choose_button_action(std::int32_t value, const ActionContext& context) {
    return context.smartphone ? smartphone_choice(value, context) : pocket_choice(value, context);
}

ActionChoice choose_check_box_action(std::int32_t value, const ActionContext& context) {
    const bool menu_device = context.smartphone && value != BUTTON_NO_MENU;
    if (menu_device && context.skinned_and_wants_focus)
        return {ActionKind::check_box_entry, false, false, u"", false};
    return plain(true, !menu_device);
}

bool joins_default_buttons(std::int32_t value) {
    return value == BUTTON_OK || value == BUTTON_YES || value == BUTTON_SIMPLE_OK;
}

bool joins_cancel_buttons(std::int32_t value) {
    return value == BUTTON_CANCEL || value == BUTTON_CLOSE;
}

}  // namespace skinner
