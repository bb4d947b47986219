// The default skin's main form on every screen the desktop window can take:
// the form, each panel's template, every control the program names and every
// kind they draw with are found, so no size (portrait, landscape, the phones, a square or tiny
// window) ends the program when the screen changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/core/text.h"
#include "host/fs/device_path.h"
#include "skin/file/skin_image.h"
#include "skin/properties/device_class.h"
#include "skin/properties/properties.h"

namespace {

namespace fs = std::filesystem;

struct Form {
    std::u16string name;
    std::vector<std::u16string> controls;
    // The panel controls whose "FormTemplate" is itself such a form.
    std::vector<std::pair<std::u16string, Form>> panels;
};

Form exact_panel() {
    Form confirm{u"",
                 {u"frmConfirmStart", u"frmConfirmFinish", u"btnConfirm", u"btnLeftStart",
                  u"btnRightStart", u"btnLeftFinish", u"btnRightFinish"},
                 {}};
    return {u"", {u"panelConfirm"}, {{u"panelConfirm", confirm}}};
}

// What the main form asks of the skin.
Form main_form() {
    return {
        u"FormMain",
        {u"MenuMain", u"pbPosition", u"lblSong", u"lblTimes", u"lblFragment", u"panelFile",
         u"panelOneButton", u"panelSave", u"panelExact"},
        {{u"panelFile", {u"", {u"lstFiles"}, {}}},
         {u"panelOneButton", {u"", {u"btnStart", u"btnFinish", u"frmStart", u"frmFinish"}, {}}},
         {u"panelSave", {u"", {u"chkPlay", u"btnExact", u"btnSave", u"btnAssign", u"btnExit"}, {}}},
         {u"panelExact", exact_panel()}}};
}

// Every missing piece of `form` (named `name`) on this screen, as text.
std::string missing(skinner::Properties& properties, const std::u16string& name, const Form& form) {
    const skinner::SkinImage& image = properties.impl().image();
    const std::uint32_t variant = properties.choose_form(name);
    if (variant == 0) return " no variant of " + host::utf16_to_utf8(name);
    std::string gaps;
    for (const std::u16string& control : form.controls) {
        if (image.find_node(image.control_root(variant), control) == 0)
            gaps += " " + host::utf16_to_utf8(name + u"." + control);
    }
    // A look named by kind must exist: the control reads it on creation. The
    // program makes the controls it names, the form makes the listed ones.
    std::vector<std::u16string> made = form.controls;
    for (std::uint32_t i = 0; i < properties.control_count(name); ++i)
        made.push_back(properties.control(name, i).name);
    for (const std::u16string& control : made) {
        const std::uint32_t node = image.find_node(image.control_root(variant), control);
        const std::u16string kind = image.string(node, u"Kind").value_or(u"");
        if (node != 0 && !kind.empty() && image.find_node(image.kind_root(), kind) == 0)
            gaps += " " + host::utf16_to_utf8(name + u"." + control + u" kind " + kind);
    }
    for (const auto& [panel, inner] : form.panels) {
        const std::uint32_t node = image.find_node(image.control_root(variant), panel);
        if (node == 0) continue;
        const std::u16string template_name = image.string(node, u"FormTemplate").value_or(u"");
        gaps += missing(properties, template_name, inner);
    }
    return gaps;
}

std::string device() {
    return skinner::is_smartphone() ? "Smartphone" : "Pocket PC";
}

// The screens a user can reach: the named layouts, sizes a pixel short of
// them, the extremes of the desktop window (176x176 up) and a sweep between.
std::vector<host::Size> screens() {
    std::vector<host::Size> sizes = {{480, 640}, {640, 480}, {240, 320}, {320, 240}, {176, 220},
                                     {479, 639}, {639, 479}, {239, 319}, {319, 239}, {176, 219},
                                     {176, 176}, {800, 176}, {176, 800}, {800, 800}};
    for (int w = 176; w <= 800; w += 52)
        for (int h = 176; h <= 800; h += 52) sizes.push_back({w, h});
    return sizes;
}

TEST(Layouts, EveryScreenFindsTheMainFormItsPanelsAndTheirControls) {
    const fs::path skin = fs::path(TL_BINARY_DIR) / "app/main/skins/default";
    ASSERT_TRUE(fs::exists(skin / "default.skin"));
    host::mount(u"\\Skin", skin);
    for (const host::Size screen : screens()) {
        skinner::Properties properties(u"\\Skin\\default.skin", screen, {0, 0});
        ASSERT_TRUE(properties.impl().valid());
        EXPECT_EQ(missing(properties, u"FormMain", main_form()), "")
            << device() << " " << screen.width << "x" << screen.height << "\n"
            << host::utf16_to_utf8(properties.selection_log());
    }
    // The same on the other device class, in a process of its own (the class
    // is asked once per process).
    if (!skinner::is_smartphone()) {
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        const std::string command = "TUNELATHE_DEVICE=Smartphone '" + self +
                                    "' --gtest_filter=Layouts.EveryScreenFindsTheMainForm* "
                                    ">/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << "the Smartphone run failed: " << command;
    }
}

}  // namespace
