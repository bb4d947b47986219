// A skin names pictures inside its own folder or archive; a hostile skin may
// not reach other images on the machine.
#include <gtest/gtest.h>

#include "skin/picture/picture.h"
#include "skin/picture/picture_files.h"
#include "support/temp_dir.h"

namespace {

using picture_test::SkinFolder;

TEST(PictureNames, OnlyNamesInsideTheSkinAreLoaded) {
    testing_support::IsolatedHome home;
    SkinFolder outside("outside");
    outside.write_bmp("secret", host::Surface(4, 4, host::kWhite));
    SkinFolder skin("skin");
    skin.write_bmp("icons/ok", host::Surface(4, 4, host::kWhite));
    skin.write_bmp("ok..fine", host::Surface(4, 4, host::kWhite));

    EXPECT_TRUE(skinner::Picture(skin.skin_path(), u"icons/ok", 1).has_bitmap());
    EXPECT_TRUE(skinner::Picture(skin.skin_path(), u"ok..fine", 1).has_bitmap());
    for (const char16_t* name :
         {u"../outside/secret", u"..\\outside\\secret", u"icons/../../outside/secret",
          u"/pictures/outside/secret", u"\\pictures\\outside\\secret"})
        EXPECT_FALSE(skinner::Picture(skin.skin_path(), name, 1).has_bitmap())
            << std::string(name, name + std::char_traits<char16_t>::length(name));
}

}  // namespace
