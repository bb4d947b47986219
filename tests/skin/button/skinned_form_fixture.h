#pragma once
// A form of a compiled test skin on a scratch device, with a listener that
// records what the form's controls report. Pictures are drawn per pixel, so
// each look of a control shows a colour of its own that tests can look for.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/core/text.h"
#include "host/gfx/png_writer.h"
#include "host/window/message.h"
#include "skin/controls/menu_item.h"
#include "skin/controls/standard_controls.h"
#include "skin/form/control.h"
#include "skin/form/form.h"
#include "skin/properties/properties.h"
#include "skin/test_skins.h"

namespace skin_tests {

using PixelAt = std::function<host::Pixel(int x, int y)>;

// A 24-bit bottom-up BMP whose pixel (x, y) is `at(x, y)`.
inline std::vector<std::uint8_t> painted_bmp(int width, int height, const PixelAt& at) {
    std::vector<std::uint8_t> out = solid_bmp(width, height, 0, 0, 0);
    const int row = (width * 3 + 3) / 4 * 4;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const host::Pixel p = at(x, y);
            const std::size_t i = 54 + static_cast<std::size_t>((height - 1 - y) * row + x * 3);
            out[i] = host::blue_of(p);
            out[i + 1] = host::green_of(p);
            out[i + 2] = host::red_of(p);
        }
    return out;
}

// Records the notifications that reach the form's listener.
struct Recorder : skinner::EventSink {
    struct Click {
        skinner::Control* sender;
        host::Point point;
    };
    std::vector<Click> clicks;
    std::vector<std::u16string> commands;
    std::vector<double> positions;
    int value_changes = 0;
    int checked_changes = 0;

    int on_click(skinner::Control* sender, std::intptr_t argument) override {
        clicks.push_back({sender, {host::low_word(argument), host::high_word(argument)}});
        return 0;
    }
    int execute_command(const std::u16string& command) override {
        commands.push_back(command);
        return 0;
    }
    int on_position_changed(skinner::Control*, double value) override {
        positions.push_back(value);
        return 0;
    }
    int on_value_changed(skinner::Control*) override {
        ++value_changes;
        return 0;
    }
    int on_checked_changed(skinner::Control*) override {
        ++checked_changes;
        return 0;
    }
    // Fills dynamic menu items (a language list, for instance).
    std::vector<std::u16string> menu_children;
    int on_menu(skinner::MenuItem& item) override {
        for (const auto& id : menu_children) item.children.push_back(skinner::MenuItem(id, id));
        return 0;
    }
};

// Extra records for a control node: a font and a colour under the name of a
// property that already holds a picture (the skin source gives each name one
// value; the binary format keeps one record per name and kind).
struct ExtraRecord {
    std::u16string form, control;
    skinc::Property property;
};

inline skinc::Property font_record(const std::u16string& name, int font) {
    skinc::Property p;
    p.name = name;
    p.kind = skinner::format::RecordKind::font;
    p.integer = font;
    return p;
}

inline skinc::Property color_record(const std::u16string& name, std::uint8_t r, std::uint8_t g,
                                    std::uint8_t b) {
    skinc::Property p;
    p.name = name;
    p.kind = skinner::format::RecordKind::color;
    p.color = {r, g, b, 255};
    return p;
}

inline std::vector<std::uint8_t> compile_skin_with(std::string_view source,
                                                   const std::vector<ExtraRecord>& extras) {
    skinc::SkinSource skin;
    std::string error;
    std::vector<std::uint8_t> image;
    if (!skinc::read_source(source, "test.json", skin, error)) ADD_FAILURE() << error;
    for (const ExtraRecord& e : extras)
        for (auto& form : skin.forms)
            if (form.set.name == e.form)
                for (auto& control : form.controls)
                    if (control.set.name == e.control) control.set.properties.push_back(e.property);
    if (!skinc::write_skin(skin, image, error)) ADD_FAILURE() << error;
    return image;
}

class SkinnedFormFixture : public ::testing::Test {
protected:
    testing_support::IsolatedHome home;
    Recorder recorder;
    std::unique_ptr<skinner::Properties> properties;

    static void SetUpTestSuite() { skinner::register_standard_controls(); }

    void picture(const std::string& name, int w, int h, const PixelAt& at) {
        write_bytes(home.root() / "skins" / (name + ".bmp"), painted_bmp(w, h, at));
    }

    void load(std::string_view source, const std::vector<ExtraRecord>& extras = {},
              host::Size screen = {240, 320}) {
        write_bytes(home.root() / "skins" / "t.skin", compile_skin_with(source, extras));
        properties =
            std::make_unique<skinner::Properties>(u"/skins/t.skin", screen, host::Size{0, 0});
    }

    std::unique_ptr<skinner::Form> form(const std::u16string& name) {
        return std::make_unique<skinner::Form>(nullptr, *properties, name, &recorder);
    }

    // Paints one control alone onto a white surface of the form's size.
    static host::Surface paint(skinner::Control& control, host::Size size = {240, 320}) {
        host::Surface s(size.width, size.height, host::kWhite);
        host::DeviceContext dc(s);
        control.paint(dc, {0, 0}, size);
        return s;
    }

    // Keeps a picture for review beside the test's build output.
    static void keep_png(const host::Surface& s, const std::string& name) {
        host::save_png(s, std::string(TL_BINARY_DIR) + "/tests/skin/" + name + ".png");
    }
};

}  // namespace skin_tests
