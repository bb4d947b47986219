// Replays the text-file fuzz seeds and every kept fixture through the file
// stream, read_text and the key-value reader.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/services/file_stream.h"
#include "platform/services/key_value_file.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

TEST(TextRobustness, EveryKeptInputReads) {
    testing_support::IsolatedHome home;
    int replayed = 0;
    for (const fs::path& folder : {fs::path(TL_SOURCE_DIR) / "fuzz" / "corpus" / "text_file",
                                   fs::path(TL_FIXTURES_DIR) / "text_file"}) {
        if (!fs::exists(folder)) continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            fs::copy_file(entry.path(), home.root() / "input.txt",
                          fs::copy_options::overwrite_existing);
            platform::FileStream stream(u"\\input.txt", platform::FileStream::mode_read);
            const std::u16string text = platform::read_text(stream, 0x7FFFFFFF);
            EXPECT_EQ(platform::KeyValueFile(u"\\input.txt").entries(),
                      platform::KeyValueFile::parse(text))
                << entry.path();
            ++replayed;
        }
    }
    EXPECT_GE(replayed, 3);
}

// Found by fuzzing: a value that starts with a no-break space (a Windows-1252
// byte A0) belongs to the value after "=", but after a space it is white space.
TEST(TextRobustness, NoBreakSpaceAfterTheSeparator) {
    const auto map = platform::KeyValueFile::parse(u"k&=\u00a0v\nx \u00a0y");
    EXPECT_EQ(map.at(u"k&"), u"\u00a0v");
    EXPECT_EQ(map.at(u"x"), u"y");
}
