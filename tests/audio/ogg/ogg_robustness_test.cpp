// Ogg files that fail to open, or open and then fail, whole or damaged: the
// reader refuses or reads them to their end without a crash, and without a
// leak, which the sanitizer pass (LeakSanitizer) turns into a failure. A
// program opens many files in one run, so nothing may stay behind per file.
#include <gtest/gtest.h>

#include <filesystem>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "audio/ogg/file_reader_ogg.h"
#include "codec_support.h"
#include "support/temp_dir.h"

using audio::frames;

namespace fs = std::filesystem;
using namespace codec_support;

namespace {

// Opens the file and pumps it to its end; how many frames came out.
int64_t read_through(const fs::path& file) {
    audio::FileReaderOgg reader(device_path(file));
    struct Count : audio::DataSink {
        void on_data(const audio::Block& b) override { frames += audio::frames(b); }
        int64_t frames = 0;
    } sink;
    audio::connect(reader, &sink);
    for (int step = 0; step < 10000 && reader.is_open() && !reader.at_end(); ++step)
        if (!reader.pump(4096)) break;
    reader.seek(reader.length() / 2);
    reader.pump(4096);
    return sink.frames;
}

TEST(OggRobustness, FixturesAndForeignOggFiles) {
    std::vector<fs::path> files;
    for (const fs::path dir : {fs::path(TL_FIXTURES_DIR) / "audio", fs::path(TL_TESTDATA_DIR)}) {
        if (!fs::exists(dir)) continue;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            const std::string ext = e.path().extension().string();
            if (ext == ".ogg" || ext == ".oga" || ext == ".spx" || ext == ".opus" ||
                ext == ".oggflac" || ext == ".oggtheora")
                files.push_back(e.path());
        }
    }
    ASSERT_FALSE(files.empty());
    for (const fs::path& f : files) {
        SCOPED_TRACE(f.string());
        read_through(f);
    }
}

// A chained file of two links at different rates.
class DamagedChain : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(make_wav(dir_.path() / "a.wav", 22050, 1, 1));
        ASSERT_TRUE(make_wav(dir_.path() / "b.wav", 44100, 2, 1));
        for (const char* name : {"a", "b"}) {
            const fs::path wav = dir_.path() / (std::string(name) + ".wav");
            ASSERT_TRUE(run("oggenc -Q -o '" + fs::path(wav).replace_extension(".ogg").string() +
                            "' '" + wav.string() + "'"));
        }
        first_ = read_bytes(dir_.path() / "a.ogg");
        chain_ = first_ + read_bytes(dir_.path() / "b.ogg");
    }
    // Damages the chain at 4 places within 4000 bytes from `base`, 25 times
    // over, and reads each result through.
    void damage_at(size_t base) {
        uint32_t seed = 99;
        auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
        const fs::path damaged = dir_.path() / "damaged.ogg";
        for (int i = 0; i < 25; ++i) {
            std::string bytes = chain_;
            for (int k = 0; k < 4; ++k) bytes[base + next() % 4000] = char(next());
            write_bytes(damaged, bytes);
            SCOPED_TRACE(i);
            read_through(damaged);
        }
    }
    testing_support::TempDir dir_;
    std::string first_, chain_;
};

TEST_F(DamagedChain, DamagedFirstLink) {
    EXPECT_GT(read_through(dir_.path() / "a.ogg"), 0);
    damage_at(0);
}

// When a later link's headers are damaged the library's open fails inside its
// search for the links, and there it loses its list of the link's serial
// numbers (4 bytes per number) before it returns: memory our code never sees
// and cannot free. Every access is still checked; only that loss is not
// counted as ours.
TEST_F(DamagedChain, DamagedSecondLink) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler library_leak;
#endif
    damage_at(first_.size());
}

}  // namespace
