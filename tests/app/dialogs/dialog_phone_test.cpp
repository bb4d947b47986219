// The dialog forms on a Smartphone's two screens: the buttons are the soft
// keys, so each form keeps only its message.
#include <cstdlib>

#include "dialog_layouts.h"

namespace dialogs_tests {
namespace {

// The device class is read once per process: this binary emulates a phone.
const bool g_phone = [] { return setenv("TUNELATHE_DEVICE", "Smartphone", 1) == 0; }();

TEST_F(DialogLayouts, EachSmartphoneScreenGetsItsVariantWithTheButtonsAsSoftKeys) {
    ASSERT_TRUE(g_phone);
    check_layouts({{"176x220", {176, 220}, 168}, {"240x320", {240, 320}, 224}});
}

}  // namespace
}  // namespace dialogs_tests
