/*
 * Drives the headless sound output directly and checks what it reports, what it records and when.
 * The fixture points the headless backend at a WAV file in a fresh temporary folder before each
 * test and restores its settings afterwards; `read_wav` reads that file back so a test can compare
 * the recorded format and bytes with what it wrote. Each test opens a device with a MessageLog as
 * its notifier, then prepares and writes WaveHeaders, and waits on the log for the open, done and
 * close messages. Timing tests switch to speed 1 and allow wide bounds for scheduling.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <thread>

#include "host/waveout/headless/headless_audio.h"
#include "host/waveout/wave_out.h"
#include "host/window/message_queue.h"
#include "message_log.h"
#include "support/temp_dir.h"

using namespace host;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// Bytes that count up from `start` and wrap at 256, since iota runs on uint8_t: ramp(4000) is
// 0..255 fifteen times and then 0..159, so a lost, repeated or reordered stretch shows up in a
// comparison.
std::vector<uint8_t> ramp(size_t n, uint8_t start = 0) {
    std::vector<uint8_t> v(n);
    std::iota(v.begin(), v.end(), start);
    return v;
}

struct Wav {
    WaveFormat format;
    std::vector<uint8_t> data;
};

// Reads back the header our recorder writes and checks that its sizes fit the file.
Wav read_wav(const std::filesystem::path& p) {
    const std::string bytes = testing_support::read_file(p);
    Wav w;
    // Only the canonical 44-byte layout is accepted, with "RIFF" at offset 0 and the "data" chunk
    // at 36; anything shorter or different fails the test and returns an empty Wav.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") || bytes.compare(36, 4, "data")) {
        ADD_FAILURE() << "not a recording: " << p;
        return w;
    }
    // Little-endian reads; u32 joins two u16 reads, low half first.
    auto u16 = [&](size_t i) { return uint16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8); };
    auto u32 = [&](size_t i) { return uint32_t(u16(i) | uint32_t(u16(i + 2)) << 16); };
    // Channels sit at offset 22, the sample rate at 24 and bits per sample at 34.
    w.format = WaveFormat::pcm(u16(22), u16(34), int(u32(24)));
    // The RIFF size counts everything after its first 8 bytes and the data size everything after
    // the 44-byte header, so both fail if the recorder leaves stale sizes after appending.
    EXPECT_EQ(u32(4), bytes.size() - 8);
    EXPECT_EQ(u32(40), bytes.size() - 44);
    w.data.assign(bytes.begin() + 44, bytes.end());
    return w;
}

HeadlessAudio pace(double speed, std::filesystem::path record = {}) {
    HeadlessAudio options;
    options.speed = speed;
    options.record_path = std::move(record);
    return options;
}

class HeadlessDevice : public testing::Test {
protected:
    // Speed 0 with recording to played.wav; tests that measure time call
    // set_headless_audio(pace(1, ...)) themselves, and TearDown resets the settings so none leak
    // into the next test.
    void SetUp() override { set_headless_audio(pace(0, record_path())); }
    void TearDown() override { reset_headless_audio(); }
    std::filesystem::path record_path() const { return dir.path() / "played.wav"; }

    testing_support::TempDir dir;
    MessageLog log;
};

}  // namespace

TEST_F(HeadlessDevice, PlaysBuffersInOrderAndReportsEach) {
    const WaveFormat format = WaveFormat::pcm(2, 16, 22050);
    auto device = WaveOut::open_with("headless", format, log.notify());
    ASSERT_TRUE(device);
    EXPECT_STREQ(device->backend_name(), "headless");

    std::vector<uint8_t> a = ramp(4000), b = ramp(1000, 7);
    // The zero-length header goes through prepare and write like the others and must come back
    // done in its place between the two.
    WaveHeader ha{a.data(), uint32_t(a.size())}, empty{}, hb{b.data(), uint32_t(b.size())};
    for (WaveHeader* h : {&ha, &empty, &hb}) {
        ASSERT_TRUE(device->prepare(*h));
        ASSERT_TRUE(device->write(*h));
    }
    // One MM_WOM_OPEN plus one MM_WOM_DONE for each of the three headers.
    const auto m = log.wait_for(4);
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0].message, MM_WOM_OPEN);
    const WaveHeader* order[] = {&ha, &empty, &hb};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m[i + 1].message, MM_WOM_DONE);
        EXPECT_EQ(m[i + 1].handle, device->handle());
        EXPECT_EQ(m[i + 1].header, reinterpret_cast<intptr_t>(order[i]));
        // Prepared stays set next to done, so a returned header can be written again without
        // another prepare.
        EXPECT_EQ(order[i]->flags, WHDR_DONE | WHDR_PREPARED);
    }
    uint64_t samples = 0;
    ASSERT_TRUE(device->position(samples));
    // 4000 + 1000 bytes at 4 bytes per block (2 channels × 16 bits) is 1250 samples; the empty
    // header adds none.
    EXPECT_EQ(samples, 5000u / 4);

    EXPECT_TRUE(device->close());
    EXPECT_EQ(log.wait_for(5).back().message, MM_WOM_CLOSE);
    EXPECT_FALSE(device->position(samples));

    // The recording is `a` followed by `b`; the empty header contributes nothing.
    a.insert(a.end(), b.begin(), b.end());
    const Wav played = read_wav(record_path());
    EXPECT_EQ(played.format, format);
    EXPECT_EQ(played.data, a);
}

TEST_F(HeadlessDevice, RefusesMisuse) {
    // Three channels, 12-bit samples and a zero rate are each refused at open.
    EXPECT_FALSE(WaveOut::open_with("headless", WaveFormat::pcm(3, 16, 8000), log.notify()));
    EXPECT_FALSE(WaveOut::open_with("headless", WaveFormat::pcm(1, 12, 8000), log.notify()));
    EXPECT_FALSE(WaveOut::open_with("headless", WaveFormat::pcm(1, 16, 0), log.notify()));

    // At real-time pace the 8000-byte buffer (8-bit mono at 8000 Hz, 1 s) is still queued during
    // every check below.
    set_headless_audio(pace(1));
    auto device = WaveOut::open_with("headless", WaveFormat::pcm(1, 8, 8000), log.notify());
    ASSERT_TRUE(device);
    std::vector<uint8_t> data(8000, 128);
    WaveHeader h{data.data(), uint32_t(data.size())};
    EXPECT_FALSE(device->write(h)) << "unprepared";
    ASSERT_TRUE(device->prepare(h));
    ASSERT_TRUE(device->write(h));
    EXPECT_FALSE(device->write(h)) << "already queued";
    EXPECT_FALSE(device->unprepare(h)) << "queued";
    EXPECT_FALSE(device->close()) << "still playing";
    // Reset hands the queued buffer back, which is what lets unprepare and close succeed next.
    device->reset();
    EXPECT_TRUE(device->unprepare(h));
    EXPECT_TRUE(device->close());
    EXPECT_FALSE(device->close());
    EXPECT_FALSE(device->write(h));
}

TEST_F(HeadlessDevice, PlaysInRealTimeByDefault) {
    set_headless_audio(pace(1, record_path()));
    const WaveFormat format = WaveFormat::pcm(1, 16, 8000);
    auto device = WaveOut::open_with("headless", format, log.notify());
    ASSERT_TRUE(device);
    // 3200 bytes of 16-bit mono is 1600 samples, 200 ms at 8000 Hz.
    std::vector<uint8_t> data = ramp(3200);  // 200 ms
    WaveHeader h{data.data(), uint32_t(data.size())};
    device->prepare(h);
    const auto start = Clock::now();
    device->write(h);
    ASSERT_EQ(log.wait_for(2).size(), 2u);
    const auto took = Clock::now() - start;
    // The last 10 ms period is taken at its start, so 190 ms is the least.
    EXPECT_GE(took, 185ms);
    EXPECT_LT(took, 2s);

    // Half way through a second buffer the position is about half of it.
    device->write(h);
    std::this_thread::sleep_for(100ms);
    uint64_t samples = 0;
    device->position(samples);
    // The position keeps counting across buffers: 1600 samples from the first plus about 800 of
    // the second after 100 ms, bounded loosely at 2000 and 3200.
    EXPECT_GT(samples, 1600u + 400);
    EXPECT_LT(samples, 1600u + 1600);
}

TEST_F(HeadlessDevice, ResetReturnsEveryBufferAtOnceAndStopsPlaying) {
    set_headless_audio(pace(1, record_path()));
    auto device = WaveOut::open_with("headless", WaveFormat::pcm(1, 16, 8000), log.notify());
    ASSERT_TRUE(device);
    // 16000 bytes of 16-bit mono at 8000 Hz is 1 s per buffer.
    std::vector<uint8_t> a(16000, 1), b(16000, 2);  // 1 s each
    WaveHeader ha{a.data(), uint32_t(a.size())}, hb{b.data(), uint32_t(b.size())};
    for (WaveHeader* h : {&ha, &hb}) device->prepare(*h), device->write(*h);
    std::this_thread::sleep_for(100ms);

    device->reset();
    // now() rather than wait_for: both MM_WOM_DONE messages must already be in the log when reset
    // returns.
    const auto m = log.now();  // posted before reset returned
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[1].header, reinterpret_cast<intptr_t>(&ha));
    EXPECT_EQ(m[2].header, reinterpret_cast<intptr_t>(&hb));
    // Starting at 1 makes the zero check fail if position leaves the value untouched.
    uint64_t samples = 1;
    device->position(samples);
    EXPECT_EQ(samples, 0u);

    // Nothing of the returned buffers plays after the reset.
    const size_t recorded = read_wav(record_path()).data.size();
    EXPECT_GT(recorded, 0u);
    // About 100 ms of `a` was played: more than nothing, less than the whole buffer.
    EXPECT_LT(recorded, 16000u);
    std::this_thread::sleep_for(50ms);
    // The file is read again after 50 ms and must not have grown.
    EXPECT_EQ(read_wav(record_path()).data.size(), recorded);
    EXPECT_TRUE(device->close());
}

TEST_F(HeadlessDevice, RecordingContinuesAcrossDevicesAndSplitsOnAFormatChange) {
    const WaveFormat mono = WaveFormat::pcm(1, 8, 11025), stereo = WaveFormat::pcm(2, 16, 44100);
    std::vector<uint8_t> data = ramp(400);
    size_t messages = 0;
    // Each device posts open and done, waited for together, then close, counted after close: the
    // waits are for 2, 5 and 8 messages.
    for (const WaveFormat& f : {mono, mono, stereo}) {
        auto device = WaveOut::open_with("headless", f, log.notify());
        ASSERT_TRUE(device);
        WaveHeader h{data.data(), uint32_t(data.size())};
        device->prepare(h);
        device->write(h);
        messages += 2;
        ASSERT_EQ(log.wait_for(messages).size(), messages);
        device->close();
        ++messages;
    }
    // Both mono devices append to played.wav, 2 × 400 = 800 bytes; the stereo format starts
    // played-2.wav.
    const Wav first = read_wav(record_path()), second = read_wav(dir.path() / "played-2.wav");
    EXPECT_EQ(first.format, mono);
    EXPECT_EQ(first.data.size(), 800u);
    EXPECT_EQ(second.format, stereo);
    EXPECT_EQ(second.data, data);
}

TEST_F(HeadlessDevice, VolumeScalesSamplesPerChannel) {
    auto device = WaveOut::open_with("headless", WaveFormat::pcm(2, 16, 8000), log.notify());
    ASSERT_TRUE(device);
    // The low word sets the left channel and the high word the right; the expectations below match
    // scaling the right by 0x8000/65536, so 1000 becomes 500 and -32768 becomes -16384 while the
    // left is unchanged.
    device->set_volume(0x8000FFFF);  // left full, right about half
    const int16_t in[] = {1000, 1000, -32768, -32768};
    std::vector<uint8_t> data(reinterpret_cast<const uint8_t*>(in),
                              reinterpret_cast<const uint8_t*>(in) + sizeof in);
    WaveHeader h{data.data(), uint32_t(data.size())};
    device->prepare(h);
    device->write(h);
    log.wait_for(2);
    const Wav played = read_wav(record_path());
    ASSERT_EQ(played.data.size(), sizeof in);
    const auto* out = reinterpret_cast<const int16_t*>(played.data.data());
    EXPECT_EQ(out[0], 1000);
    EXPECT_EQ(out[1], 500);
    EXPECT_EQ(out[2], -32768);
    EXPECT_EQ(out[3], -16384);
    // Scaling happens on a copy: the right sample in `data` still reads 1000.
    EXPECT_EQ(data[0], reinterpret_cast<const uint8_t*>(in)[0])
        << "the owner's buffer is untouched";
    EXPECT_EQ(int16_t(data[2] | data[3] << 8), 1000);
}

TEST_F(HeadlessDevice, PostsToTheOwnerThreadsQueue) {
    // The queue for this thread must exist before open, so the device's messages land here rather
    // than in a MessageLog.
    ensure_message_queue();
    std::string note;
    auto device = WaveOut::open(WaveFormat::pcm(1, 16, 8000), current_thread_id(), &note);
    ASSERT_TRUE(device) << note;
    EXPECT_STREQ(device->backend_name(), "headless");  // as TUNELATHE_AUDIO says in tests
    std::vector<uint8_t> data = ramp(64);
    WaveHeader h{data.data(), uint32_t(data.size())};
    device->prepare(h);
    device->write(h);
    Message m;
    // Open carries lparam 0 and done carries the header's address; wparam is the device handle in
    // every message.
    const struct {
        uint32_t message;
        intptr_t header;
    } expected[] = {{MM_WOM_OPEN, 0}, {MM_WOM_DONE, reinterpret_cast<intptr_t>(&h)}};
    for (const auto& e : expected) {
        ASSERT_TRUE(get_message(m));
        EXPECT_EQ(m.message, e.message);
        EXPECT_EQ(m.wparam, device->handle());
        EXPECT_EQ(m.lparam, e.header);
    }
    ASSERT_TRUE(device->close());
    ASSERT_TRUE(get_message(m));
    EXPECT_EQ(m.message, MM_WOM_CLOSE);
}
