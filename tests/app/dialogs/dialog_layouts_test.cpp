// The dialog forms on the Pocket PC's screens: portrait and landscape, drawn
// at scale 1 and 2.
#include "dialog_layouts.h"

namespace dialogs_tests {
namespace {

TEST_F(DialogLayouts, EachPocketPcScreenGetsItsVariantWithItsOwnTitleAndSoftKeys) {
    check_layouts({{"240x320", {240, 320}, 224},
                   {"480x640", {480, 640}, 448},
                   {"320x240", {320, 240}, 288},
                   {"640x480", {640, 480}, 576}});
}

}  // namespace
}  // namespace dialogs_tests
