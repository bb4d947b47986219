#pragma once
// A scratch device with the log switched on, where tests write skins (compiled
// from source), pictures and language files and load them with Properties.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/core/text.h"
#include "host/fs/device_path.h"
#include "platform/services/log.h"
#include "platform/services/registry.h"
#include "skin/properties/properties.h"
#include "skin/test_skins.h"

namespace skin_tests {

class SkinFixture : public ::testing::Test {
protected:
    testing_support::IsolatedHome home;

    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "fast");
        // Off, then on: the log starts afresh in this test's temporary folder.
        platform::registry_write_dword(u"HKEY_CURRENT_USER\\Software\\YELK", u"Log", 0);
        platform::get_log();
        platform::registry_write_dword(u"HKEY_CURRENT_USER\\Software\\YELK", u"Log", 1);
        platform::get_log();
    }

    // Compiles `source` to "/skins/<name>" and loads it.
    std::unique_ptr<skinner::Properties> load(const std::string& source,
                                              host::Size screen = {480, 640},
                                              host::Size workarea = {0, 0},
                                              const std::string& name = "t.skin") {
        write_bytes(home.root() / "skins" / name, compile_skin(source));
        return std::make_unique<skinner::Properties>(host::utf8_to_utf16("/skins/" + name), screen,
                                                     workarea);
    }

    void picture(const std::string& name, int w = 8, int h = 8) {
        write_bytes(home.root() / "skins" / (name + ".bmp"), solid_bmp(w, h, 10, 20, 30));
    }

    std::string log_text() {
        const std::string raw =
            testing_support::read_file(host::to_host_path(platform::log_file_path()));
        std::u16string text;
        for (std::size_t i = 2; i + 1 < raw.size(); i += 2)
            text += static_cast<char16_t>(static_cast<unsigned char>(raw[i]) |
                                          static_cast<unsigned char>(raw[i + 1]) << 8);
        return host::utf16_to_utf8(text);
    }
};

}  // namespace skin_tests
