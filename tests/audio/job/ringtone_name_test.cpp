/*
 * Tests claim_ringtone_path, which picks the first free Name_NNN.ext number in a folder, creates
 * that file and reports Claim::failed, claimed or taken. Paths starting with a backslash resolve
 * under the isolated home's root, as the checks on home.root() show. The tests cover
 * case-insensitive matching of existing names, the shortening of over-long names, and refusal once
 * all 999 numbers are used without touching existing files. They also check that sixteen
 * simultaneous claims get sixteen different names.
 */
#include "audio/job/ringtone_name.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace {

std::string contents(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(RingtoneName, ClaimsTheFirstFreeNumberAndShortensLongNames) {
    testing_support::IsolatedHome home;
    std::u16string path;
    // The rings folder does not exist yet, so the claim fails.
    ASSERT_EQ(audio::claim_ringtone_path(u"\\rings", u"Song", u"mp3", path), audio::Claim::failed)
        << "no such folder";
    testing_support::write_file(home.root() / "rings" / "Song_001.mp3", "x");
    testing_support::write_file(home.root() / "rings" / "song_002.MP3", "x");
    ASSERT_EQ(audio::claim_ringtone_path(u"\\rings\\", u"Song", u"mp3", path),
              audio::Claim::claimed);
    EXPECT_EQ(path, u"\\rings\\Song_003.mp3") << "names are found without regard to case";
    EXPECT_TRUE(std::filesystem::exists(home.root() / "rings" / "Song_003.mp3"));
    ASSERT_EQ(audio::claim_ringtone_path(u"\\rings", u"Song", u"mp3", path), audio::Claim::claimed);
    EXPECT_EQ(path, u"\\rings\\Song_004.mp3") << "a claimed name is taken";

    std::u16string longest;
    ASSERT_EQ(audio::claim_ringtone_path(u"\\rings", std::u16string(300, u'a'), u"mp3", longest),
              audio::Claim::claimed);
    // The 300 characters are cut so the whole path is 255. The folder prefix takes 7 and _001.mp3
    // takes 8, leaving 240 for the name, which ends in ~.
    EXPECT_EQ(longest.size(), 255u);
    EXPECT_EQ(longest.substr(longest.size() - 13), u"aaaa~_001.mp3");
}

TEST(RingtoneName, AllNumbersTakenIsRefusedAndOverwritesNothing) {
    testing_support::IsolatedHome home;
    for (int i = 1; i <= 999; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Song_%03d.mp3", i);
        // Each file holds its own name, so any overwrite would show in its contents.
        testing_support::write_file(home.root() / "rings" / name, name);
    }
    std::u16string path;
    EXPECT_EQ(audio::claim_ringtone_path(u"\\rings", u"Song", u"mp3", path), audio::Claim::taken);
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(contents(home.root() / "rings" / "Song_999.mp3"), "Song_999.mp3");
    EXPECT_EQ(audio::claim_file(u"\\rings\\Song_999.mp3"), audio::Claim::taken);
    EXPECT_EQ(contents(home.root() / "rings" / "Song_999.mp3"), "Song_999.mp3");
}

TEST(RingtoneName, ClaimsAtTheSameMomentNeverShareAName) {
    testing_support::IsolatedHome home;
    std::filesystem::create_directories(home.root() / "rings");
    constexpr int kClaims = 16;
    std::vector<std::u16string> paths(kClaims);
    std::vector<std::thread> threads;
    for (int i = 0; i < kClaims; ++i) {
        // Each thread writes only its own slot of paths, so the vector needs no lock. All threads
        // are joined before the results are read.
        threads.emplace_back([&paths, i] {
            EXPECT_EQ(audio::claim_ringtone_path(u"\\rings", u"Song", u"mp3", paths[i]),
                      audio::Claim::claimed);
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(std::set<std::u16string>(paths.begin(), paths.end()).size(), size_t{kClaims});
}

}  // namespace
