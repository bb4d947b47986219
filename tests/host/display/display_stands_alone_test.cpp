// The display stands below the shell and the shell's parts that draw in it:
// none of its files includes theirs (they reach the display through its
// interface and its screen layers instead).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace fs = std::filesystem;

TEST(DisplayLayering, TheDisplayIncludesNothingOfTheShell) {
    static const std::regex above(
        R"re(^\s*#\s*include\s*"host/(shell|sip|popup|menubar|edit|clipboard)/)re");
    int files = 0;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(TL_SOURCE_DIR) / "host" / "display")) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        ++files;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);)
            EXPECT_FALSE(std::regex_search(line, above)) << entry.path() << ": " << line;
    }
    EXPECT_GT(files, 10);  // the folder was found
}
