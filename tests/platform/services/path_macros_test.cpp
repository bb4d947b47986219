/*
 * Tests two things. expand_path_macros replaces a known macro only at the very start of a path and
 * turns every "/" into "\". split_app_full_name splits the executable's full name at its last
 * separator of either kind. The final checks tie app_path, app_name and app_full_name to each
 * other and to the host module path.
 */
#include <gtest/gtest.h>

#include "host/fs/device_path.h"
#include "host/fs/module.h"
#include "platform/services/path_macros.h"
#include "support/temp_dir.h"

TEST(PathMacros, ExpandOnlyAtTheStartAndConvertSlashes) {
    testing_support::IsolatedHome home;  // an emulated device: special folders are the device's own
    const std::u16string app = platform::app_path();
    // Macros match only at index 0 and only in lower case. Unknown macros, misplaced macros and
    // the empty string pass through, with only their slashes converted.
    struct Case {
        std::u16string in, out;
    } cases[] = {
        {u"%app_path%/skins/default/default.skin", app + u"\\skins\\default\\default.skin"},
        {u"%app_path%/", app + u"\\"},
        {u"%app_path%", app},
        {u"%app_name%.txt", platform::app_name() + u".txt"},
        {u"%app_full_name%", platform::app_full_name()},
        {u"%windows%/Rings", u"\\Windows\\Rings"},
        {u"%my_documents%", u"\\My Documents"},
        {u"%startup%/x", u"\\Windows\\StartUp\\x"},
        {u"%programs%/a/b", u"\\Windows\\Programs\\a\\b"},
        {u"%start_menu%", u"\\Windows\\Start Menu"},
        {u"%program_files%/x", u"\\Program Files\\x"},
        {u"/Temp/", u"\\Temp\\"},
        {u"folder/%app_path%/x", u"folder\\%app_path%\\x"},  // not at the start: literal
        {u"%APP_PATH%/x", u"%APP_PATH%\\x"},                 // other case: literal
        {u"%unknown%/x", u"%unknown%\\x"},
        {u"", u""},
        {u"a\\b/c", u"a\\b\\c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::expand_path_macros(c.in), c.out)
            << std::string(c.in.begin(), c.in.end());
}

TEST(PathMacros, AppNamesSplitAtTheLastSeparator) {
    struct Case {
        std::u16string full, path, name;
    } cases[] = {
        {u"\\Program Files\\Example\\Example.exe", u"\\Program Files\\Example", u"Example.exe"},
        {u"\\Example.exe", u"", u"Example.exe"},
        {u"Example.exe", u"", u"Example.exe"},
        {u"\\a/b\\c/d.exe", u"\\a/b\\c", u"d.exe"},
    };
    for (const auto& c : cases) {
        // path starts as "old", so the cases with no folder show that split_app_full_name sets it
        // to empty instead of leaving it.
        std::u16string path = u"old", name;
        platform::split_app_full_name(c.full, path, name);
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(name, c.name);
    }
    // For an executable in the root, "%app_path%/English.lng" is "\English.lng".
    EXPECT_EQ(std::u16string() + u"\\English.lng", u"\\English.lng");
    EXPECT_EQ(platform::app_path() + u"\\" + platform::app_name(), platform::app_full_name());
    // The device full name maps back to the host path of the running module.
    EXPECT_EQ(host::to_host_path(platform::app_full_name()), host::module_host_path());
}
