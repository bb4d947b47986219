#include "app/marks/marks_store.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/marks/marks_file.h"
#include "host/core/text.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using app::Marks;
using app::MarksStore;

namespace {

class MarksStoreTest : public ::testing::Test {
protected:
    // A song of `bytes` bytes at \songs\<name> (host: <root>/songs/<name>).
    std::u16string song(const std::string& name, std::size_t bytes = 100) {
        testing_support::write_file(home.root() / "songs" / name, std::string(bytes, 'x'));
        return u"\\songs\\" + host::utf8_to_utf16(name);
    }
    fs::path marks_file() const { return home.config() / "Marks.txt"; }
    // A store read afresh from the file, as the next run of the program reads it.
    app::MarksStore reloaded() {
        app::MarksStore store;
        EXPECT_TRUE(store.load());
        return store;
    }

    testing_support::IsolatedHome home;
};

TEST_F(MarksStoreTest, MarksSurviveARestartInTheConfigFolder) {
    const std::u16string a = song("a.mp3"), b = song("b b%\tc.wav");
    {
        app::MarksStore store;
        ASSERT_TRUE(store.load());  // no file yet
        EXPECT_FALSE(store.find(a));
        ASSERT_TRUE(store.remember(a, {1.5, 31.5}));
        ASSERT_TRUE(store.remember(b, {0, 0.1}));
        ASSERT_TRUE(store.remember(a, {2.3, 32.4}));  // the later marks win
        ASSERT_TRUE(store.save());
    }
    EXPECT_TRUE(fs::is_regular_file(marks_file()));
    app::MarksStore store = reloaded();
    EXPECT_EQ(store.find(a), (app::Marks{2.3, 32.4}));
    EXPECT_EQ(store.find(b), (app::Marks{0, 0.1}));
    EXPECT_EQ(store.songs().size(), 2u);
    // No temporary file is left beside it.
    for (const auto& entry : fs::directory_iterator(home.config()))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

TEST_F(MarksStoreTest, AChangedSongForgetsItsMarks) {
    struct Case {
        const char* change;
        void (*apply)(const fs::path&);
    } cases[] = {
        {"grown", [](const fs::path& p) { testing_support::write_file(p, std::string(101, 'x')); }},
        {"same size, new time",
         [](const fs::path& p) { fs::last_write_time(p, fs::last_write_time(p) + 1s); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        const std::u16string s = song("changed.mp3");
        app::MarksStore store;
        ASSERT_TRUE(store.remember(s, {1, 2}));
        ASSERT_TRUE(store.save());
        c.apply(home.root() / "songs" / "changed.mp3");
        app::MarksStore next = reloaded();
        EXPECT_FALSE(next.find(s));
        // Forgotten for good, even once saved and read again.
        ASSERT_TRUE(next.save());
        EXPECT_TRUE(reloaded().songs().empty());
    }
    // A song that is gone, or a folder, has no marks and takes none.
    app::MarksStore store;
    EXPECT_FALSE(store.remember(u"\\songs\\missing.mp3", {1, 2}));
    EXPECT_FALSE(store.remember(u"\\songs", {1, 2}));
    EXPECT_FALSE(store.find(u"\\songs\\missing.mp3"));
}

TEST_F(MarksStoreTest, InvalidMarksAreNotTaken) {
    const std::u16string s = song("a.mp3");
    app::MarksStore store;
    for (const app::Marks& m : {app::Marks{2, 2}, app::Marks{3, 2}, app::Marks{-1, 2},
                                app::Marks{0, NAN}, app::Marks{0, INFINITY}, app::Marks{0, 90000}})
        EXPECT_FALSE(store.remember(s, m)) << m.start << " " << m.end;
    EXPECT_TRUE(store.songs().empty());
}

TEST_F(MarksStoreTest, TheLeastRecentlyUsedSongIsDroppedPastTheLimit) {
    const std::size_t n = app::kMaxMarkedSongs;
    std::vector<std::u16string> songs;
    app::MarksStore store;
    for (std::size_t i = 0; i < n; ++i) {
        songs.push_back(song(std::to_string(i) + ".mp3", 10));
        ASSERT_TRUE(store.remember(songs.back(), {0, 1.0 + static_cast<double>(i)}));
    }
    ASSERT_TRUE(store.save());
    // Song 0 is used again, so song 1 is now the least recently used.
    app::MarksStore next = reloaded();
    ASSERT_EQ(next.songs().size(), n);
    EXPECT_EQ(next.find(songs[0]), (app::Marks{0, 1}));
    ASSERT_TRUE(next.remember(song("one more.mp3", 10), {5, 6}));
    ASSERT_TRUE(next.save());

    app::MarksStore last = reloaded();
    EXPECT_EQ(last.songs().size(), n);
    EXPECT_FALSE(last.find(songs[1]));
    EXPECT_TRUE(last.find(songs[0]));
    EXPECT_TRUE(last.find(songs[2]));
    EXPECT_EQ(last.find(u"\\songs\\one more.mp3"), (app::Marks{5, 6}));
}

// Whatever lies in the file's place, loading never fails on it nor trusts it,
// and the next save replaces it with a good file.
TEST_F(MarksStoreTest, ADamagedOrForeignFileIsIgnored) {
    const std::u16string s = song("a.mp3");
    const std::string good_line = "100\t1\t1\t2\t" + (home.root() / "songs" / "b.mp3").string();
    const std::string cases[] = {
        "",
        "\x7F"
        "ELF\x02\x01\x01garbage\n\0\0\xFF",
        "Tunelathe marks 2\n" + good_line + "\n",
        "[HKEY_CURRENT_USER\\Software]\n\"Log\"=dword:00000001\n",
        "Tunelathe marks 1\n" + std::string(app::kMaxMarksFileBytes, 'x'),
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.substr(0, 20));
        testing_support::write_file(marks_file(), bytes);
        app::MarksStore store;
        store.load();
        EXPECT_TRUE(store.songs().empty());
        EXPECT_FALSE(store.find(s));
        ASSERT_TRUE(store.remember(s, {1, 2}));
        ASSERT_TRUE(store.save());
        EXPECT_EQ(reloaded().find(s), (app::Marks{1, 2}));
    }
    // A folder in the file's place: nothing loads and the save fails, keeping it.
    fs::remove(marks_file());
    fs::create_directories(marks_file() / "inside");
    app::MarksStore store;
    EXPECT_FALSE(store.load());
    ASSERT_TRUE(store.remember(s, {1, 2}));
    EXPECT_FALSE(store.save());
    EXPECT_TRUE(fs::is_directory(marks_file() / "inside"));
}

}  // namespace
