// A form on a Smartphone: keys reach it as they come (no key-and-character
// pairing), and a form's "SizeNoButtons" is its design size.
#include <gtest/gtest.h>

#include <cstdlib>

#include "form_fixture.h"
#include "skin/properties/device_class.h"

namespace form_tests {
namespace {

const char* kPhoneSkin = R"({
  "version": "Tunelathe_1.1", "devices": "", "resolutions": [[240, 320]],
  "pictures": ["grey"], "fonts": [],
  "forms": {
    "FormPhone": {
      "properties": {"Size": [240, 260], "SizeNoButtons": [240, 200], "StartPosition": 4,
                     "Background": {"picture": "grey", "rect": [0, 0, 8, 8]}},
      "controls": {"p1": {"class": "Test.Probe", "properties": {"Position": [10, 10], "Size": [40, 20]}}}
    }
  },
  "kinds": {}
})";

class PhoneFixture : public FormFixture {
protected:
    void SetUp() override {
        // The device class is read once per process: this binary is a phone.
        setenv("TUNELATHE_DEVICE", "Smartphone", 1);
        FormFixture::SetUp();
        ASSERT_TRUE(skinner::is_smartphone());
        phone = load(kPhoneSkin, {480, 640}, {0, 0}, "phone.skin");
    }
    std::unique_ptr<skinner::Properties> phone;
};

TEST_F(PhoneFixture, KeysAndCharactersArriveAsTheyCome) {
    TestForm form(nullptr, *phone, u"FormPhone");
    Probe p(form, u"p1");
    show(form);
    EXPECT_EQ(form.design_size(), host::Size(480, 400));
    // The Smartphone's top bar at 480 pixels is 54 high.
    EXPECT_EQ(host::get_window_rect(form.window()), host::Rect(0, 54, 480, 400));
    automate("key A");
    EXPECT_EQ(p.keys, std::vector<platform::KeyCode>{platform::key_a});
    EXPECT_EQ(p.chars, std::vector<std::u16string>{u"a"});
    p.chars.clear();
    automate("key Enter");  // a control character is no text
    EXPECT_TRUE(p.chars.empty());
    EXPECT_EQ(p.keys.back(), platform::key_enter);
}

}  // namespace
}  // namespace form_tests
