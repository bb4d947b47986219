/*
 * Keeps one process-wide table from class name to maker. make_auto_control looks a class name up
 * and calls its maker; register_control_maker adds, replaces or removes an entry.
 */
#include "skin/form/control_factory.h"

#include <functional>
#include <map>

#include "skin/form/control_panel.h"

namespace skinner {
namespace {

std::unique_ptr<Control> make_panel(Container& container, const std::u16string& name) {
    return std::make_unique<ControlPanel>(container, name);
}

// The table is built on first use, so registrations from other files' start-up code find it ready.
// std::less<> lets find take a u16string_view directly.
std::map<std::u16string, ControlMaker, std::less<>>& makers() {
    static std::map<std::u16string, ControlMaker, std::less<>> table{{u"Auto.Panel", &make_panel}};
    return table;
}

}  // namespace

void register_control_maker(std::u16string class_name, ControlMaker maker) {
    if (maker)
        makers()[std::move(class_name)] = maker;
    else
        makers().erase(class_name);
}

std::unique_ptr<Control> make_auto_control(std::u16string_view class_name, Container& container,
                                           const std::u16string& name) {
    const auto it = makers().find(class_name);
    return it == makers().end() ? nullptr : it->second(container, name);
}

}  // namespace skinner
