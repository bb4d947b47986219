// The SDL sound output, run on SDL's own "disk" driver, which writes what the
// device plays to a file at real-time pace. SDL keeps its first driver for the
// whole process: under ctest each test runs in a process of its own, and run
// together the failing driver comes first, as a failed start is not kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "host/waveout/wave_out.h"
#include "message_log.h"
#include "support/temp_dir.h"

using namespace host;

namespace {

// Plays `data` on a fresh SDL device and returns what reached the driver's file.
std::string play_on_disk_driver(const WaveFormat& format, std::vector<uint8_t>& data,
                                const std::filesystem::path& file) {
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    MessageLog log;
    std::string note;
    auto device = WaveOut::open_with("sdl", format, log.notify(), &note);
    EXPECT_TRUE(device) << note;
    if (!device) return {};
    EXPECT_STREQ(device->backend_name(), "sdl");
    WaveHeader h{data.data(), uint32_t(data.size())};
    device->prepare(h);
    device->write(h);
    const auto m = log.wait_for(2);
    EXPECT_EQ(m.size(), 2u);
    EXPECT_EQ(m.back().message, MM_WOM_DONE);
    uint64_t samples = 0;
    device->position(samples);
    EXPECT_EQ(samples, data.size() / format.block_align);
    EXPECT_TRUE(device->close());
    return testing_support::read_file(file);
}

}  // namespace

TEST(SdlWaveOut, FallsBackToHeadlessWithoutASoundDevice) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    MessageLog log;
    std::string note;
    auto device = WaveOut::open_with("sdl", WaveFormat::pcm(1, 16, 8000), log.notify(), &note);
    ASSERT_TRUE(device);
    EXPECT_STREQ(device->backend_name(), "headless");
    EXPECT_NE(note.find("headless"), std::string::npos) << note;
    EXPECT_EQ(log.wait_for(1).front().message, MM_WOM_OPEN);
}

TEST(SdlWaveOut, PlaysThroughTheDiskDriver) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    testing_support::TempDir dir;

    std::vector<uint8_t> pcm16(3200);  // 100 ms of 16-bit stereo at 8000 Hz, no zero byte
    for (size_t i = 0; i < pcm16.size(); ++i) pcm16[i] = uint8_t(1 + i % 251);
    const std::string out16 =
        play_on_disk_driver(WaveFormat::pcm(2, 16, 8000), pcm16, dir.path() / "s16.raw");
    EXPECT_NE(out16.find(std::string(pcm16.begin(), pcm16.end())), std::string::npos);

    // 24-bit samples reach a 32-bit device in the top three bytes.
    std::vector<uint8_t> pcm24 = {0x01, 0x02, 0x03, 0xFD, 0xFE, 0xFF};
    const std::string out24 =
        play_on_disk_driver(WaveFormat::pcm(1, 24, 8000), pcm24, dir.path() / "s24.raw");
    const std::string widened("\x00\x01\x02\x03\x00\xFD\xFE\xFF", 8);
    EXPECT_NE(out24.find(widened), std::string::npos);
}
