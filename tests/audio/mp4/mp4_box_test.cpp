// The MP4 box reader on small hand-built files: what it finds in a sound
// track, and how it refuses files it must not read, each changed from one
// good file by one fault.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "audio/mp4/aac_config.h"
#include "audio/mp4/itunes_gapless.h"
#include "audio/mp4/mp4_file.h"
#include "platform/services/file_stream.h"

namespace {

// An in-memory input stream over a string; reads and skips stop at the end and return how many
// bytes they moved, so a file cut short shows up as short reads.
class MemoryStream : public platform::InputStream {
public:
    explicit MemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}
    uint32_t read(void* buffer, uint32_t n) override {
        // size() - at_ cannot go below zero: seek_to refuses offsets past the size, and reads and
        // skips move at most to the end.
        const uint32_t got = std::min<uint32_t>(n, size() - at_);
        std::memcpy(buffer, bytes_.data() + at_, got);
        at_ += got;
        return got;
    }
    uint32_t skip(uint32_t n) override {
        const uint32_t moved = std::min<uint32_t>(n, size() - at_);
        at_ += moved;
        return moved;
    }
    bool is_open() const override { return true; }
    uint32_t size() override { return static_cast<uint32_t>(bytes_.size()); }
    bool seek_to(uint32_t offset) override {
        if (offset > size()) return false;
        at_ = offset;
        return true;
    }
    uint32_t position() override { return at_; }

private:
    std::string bytes_;
    uint32_t at_ = 0;
};

// Writes the low `bytes` bytes of v big-endian, as MP4 stores its integers: be(0x1234, 3) gives 00
// 12 34.
std::string be(uint64_t v, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out += char(v >> (8 * i));
    return out;
}
// A box is a 32-bit size that counts its own 8-byte header, the four-character type, then the
// body; a 2-byte body gives size 10.
std::string box(const std::string& type, const std::string& body) {
    return be(body.size() + 8, 4) + type + body;
}
const std::string kFull(4, '\0');  // version 0, no flags

// The parts of a one-track file, each replaceable by a test case.
struct Movie {
    std::string handler = "soun";
    // The object type of the decoder config descriptor; 0x6B in a refusal case is labelled MP3 in
    // MP4.
    uint8_t object_type = 0x40;
    std::string config = "\x12\x10";  // AAC LC, 44100 Hz, stereo
    std::string entry_type = "mp4a";
    std::string entry_extra;  // more children of the sample entry
    // Every sample is sample_size bytes, so mdat holds samples * sample_size bytes of 0x21.
    uint32_t samples = 3, sample_size = 100;
    std::string sizes_box;    // replaces the stsz box when set
    std::string offsets_box;  // replaces the stco box when set
    std::string chunks_box;   // replaces the stsc box when set
    uint32_t timescale = 44100;
    std::string moov_extra;  // more children of moov
    std::string after_mdat;  // bytes the sample table places past the end

    // Nested descriptors, each a tag and a one-byte length: 5 holds the decoder-specific config, 4
    // the object type, the byte 0x15, buffer size, maximum and average bitrate (128000), and 3 the
    // stream with ID 1.
    std::string esds() const {
        const std::string specific = "\x05" + be(config.size(), 1) + config;
        const std::string decoder = "\x04" + be(13 + specific.size(), 1) + be(object_type, 1) +
                                    "\x15" + be(0, 3) + be(0, 4) + be(128000, 4) + specific;
        const std::string es = "\x03" + be(3 + decoder.size(), 1) + be(1, 2) + '\0' + decoder;
        return box("esds", kFull + es);
    }
    // An audio sample entry: 6 reserved bytes, data reference 1, 8 reserved, 2 channels, 16-bit
    // samples, 4 zero bytes, then 44100 in 16.16 fixed point, followed by the esds and any extra
    // children.
    std::string entry() const {
        const std::string fields = std::string(6, '\0') + be(1, 2) + std::string(8, '\0') +
                                   be(2, 2) + be(16, 2) + be(0, 4) + be(44100u << 16, 4);
        return box(entry_type, fields + esds() + entry_extra);
    }
    // ftyp, then mdat, then moov, so the samples come before the table that places them; ftyp is 8
    // + 20 = 28 bytes, and with mdat's 8-byte header the first sample starts at 36.
    std::string file() const {
        const std::string ftyp = box("ftyp", "M4A " + be(0, 4) + "M4A mp42isom");
        const uint32_t data_at = static_cast<uint32_t>(ftyp.size() + 8);
        const std::string mdat = box("mdat", std::string(samples * sample_size, '\x21'));
        // One chunk holding every sample: stts gives each 1024 ticks, stsc one run from chunk 1
        // with `samples` per chunk and description 1, stsz one fixed size, stco the chunk's
        // offset.
        const std::string stbl =
            box("stbl",
                box("stsd", kFull + be(1, 4) + entry()) +
                    box("stts", kFull + be(1, 4) + be(samples, 4) + be(1024, 4)) +
                    (chunks_box.empty()
                         ? box("stsc", kFull + be(1, 4) + be(1, 4) + be(samples, 4) + be(1, 4))
                         : chunks_box) +
                    (sizes_box.empty() ? box("stsz", kFull + be(sample_size, 4) + be(samples, 4))
                                       : sizes_box) +
                    (offsets_box.empty() ? box("stco", kFull + be(1, 4) + be(data_at, 4))
                                         : offsets_box));
        const std::string mdhd =
            box("mdhd", kFull + be(0, 8) + be(timescale, 4) + be(samples * 1024, 4) + be(0, 4));
        const std::string hdlr = box("hdlr", kFull + be(0, 4) + handler + std::string(12, '\0'));
        const std::string tkhd = box("tkhd", kFull + be(0, 8) + be(1, 4) + std::string(68, '\0'));
        const std::string trak = box("trak", tkhd + box("mdia", mdhd + hdlr + box("minf", stbl)));
        // The movie timescale 1000 that the track reports as movie_timescale.
        const std::string mvhd = box("mvhd", kFull + be(0, 8) + be(1000, 4) + be(70, 4));
        return ftyp + mdat + box("moov", mvhd + moov_extra + trak) + after_mdat;
    }
};

// Each read gets a fresh stream positioned at 0.
audio::Mp4Result read(const std::string& bytes) {
    MemoryStream stream(bytes);
    return audio::read_mp4_file(stream);
}

TEST(Mp4Box, FindsTheSoundTrack) {
    // The unchanged movie: three 100-byte samples at 36, 136 and 236, lasting 3 * 1024 = 3072
    // ticks at 44100.
    const audio::Mp4Result r = read(Movie{}.file());
    ASSERT_EQ(r.failure, audio::OpenFailure::none);
    const audio::Mp4AudioTrack& t = r.track;
    EXPECT_EQ(t.config.object_type, audio::aac_lc);
    EXPECT_EQ(t.config.sample_rate, 44100);
    EXPECT_EQ(t.config.channels, 2);
    EXPECT_EQ(t.decoder_config, (std::vector<uint8_t>{0x12, 0x10}));
    EXPECT_EQ(t.media_timescale, 44100u);
    EXPECT_EQ(t.movie_timescale, 1000u);
    EXPECT_EQ(t.media_duration, 3u * 1024);
    // The average bitrate comes from the decoder config descriptor, not from the sample sizes.
    EXPECT_EQ(t.average_bitrate, 128000u);
    ASSERT_EQ(t.samples.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(t.samples[i].offset, 36 + 100 * i);
        EXPECT_EQ(t.samples[i].size, 100u);
    }
}

TEST(Mp4Box, RefusalsSayWhy) {
    // A protection box whose original-format box names mp4a, so the entry keeps the mp4a type
    // while being protected.
    const std::string sinf = box("sinf", box("frma", "mp4a"));
    struct Case {
        const char* what;
        std::function<void(Movie&)> change;
        audio::OpenFailure want;
    } cases[] = {
        {"encrypted entry", [](Movie& m) { m.entry_type = "enca"; },
         audio::OpenFailure::unsupported},
        {"protected entry", [](Movie& m) { m.entry_type = "drms"; },
         audio::OpenFailure::unsupported},
        {"protection inside mp4a", [&](Movie& m) { m.entry_extra = sinf; },
         audio::OpenFailure::unsupported},
        {"ALAC", [](Movie& m) { m.entry_type = "alac"; }, audio::OpenFailure::unsupported},
        {"MP3 in MP4", [](Movie& m) { m.object_type = 0x6B; }, audio::OpenFailure::unsupported},
        {"MPEG-4 lossless", [](Movie& m) { m.config = std::string("\xf8\x9e\x00\x3e\x80\x00", 6); },
         audio::OpenFailure::unsupported},
        {"video only", [](Movie& m) { m.handler = "vide"; }, audio::OpenFailure::unsupported},
        {"fragmented, without fragments",
         [](Movie& m) {
             // A trex in mvex marks the file as fragmented; with no samples in the movie and no
             // fragment after it, nothing is left to play.
             m.samples = 0;
             m.moov_extra = box("mvex", box("trex", std::string(24, '\0')));
         },
         audio::OpenFailure::damaged},
        {"no samples", [](Movie& m) { m.samples = 0; }, audio::OpenFailure::damaged},
        {"huge stsz count",
         [](Movie& m) { m.sizes_box = box("stsz", kFull + be(0, 4) + be(0x7FFFFFFF, 4)); },
         audio::OpenFailure::damaged},
        {"stsz count past its entries",
         [](Movie& m) { m.sizes_box = box("stsz", kFull + be(0, 4) + be(3, 4) + be(100, 4)); },
         audio::OpenFailure::damaged},
        {"fixed sizes beyond the file",
         [](Movie& m) { m.sizes_box = box("stsz", kFull + be(60000, 4) + be(50000, 4)); },
         audio::OpenFailure::damaged},
        {"huge stco count",
         [](Movie& m) { m.offsets_box = box("stco", kFull + be(0x40000000, 4)); },
         audio::OpenFailure::damaged},
        {"stsc runs not rising",
         [](Movie& m) {
             // Two runs that both start at chunk 1 (1 sample, then 2 per chunk): the first-chunk
             // numbers must rise.
             m.chunks_box = box("stsc", kFull + be(2, 4) + be(1, 4) + be(1, 4) + be(1, 4) +
                                            be(1, 4) + be(2, 4) + be(1, 4));
         },
         audio::OpenFailure::damaged},
        {"chunks hold fewer samples than sized",
         [](Movie& m) {
             // One chunk of 2 samples while stsz sizes 3, so the chunks account for only 2.
             m.chunks_box = box("stsc", kFull + be(1, 4) + be(1, 4) + be(2, 4) + be(1, 4));
         },
         audio::OpenFailure::damaged},
        {"samples past the end of the file",
         [](Movie& m) { m.offsets_box = box("stco", kFull + be(1, 4) + be(0xFFFFFF00, 4)); },
         audio::OpenFailure::damaged},
        {"media timescale 0", [](Movie& m) { m.timescale = 0; }, audio::OpenFailure::damaged},
    };
    // Each case starts from the good movie and changes one part.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Movie m;
        c.change(m);
        EXPECT_EQ(read(m.file()).failure, c.want);
    }
}

// Sizes that do not fit, and files that are not MP4 at all.
TEST(Mp4Box, BrokenOrForeignFiles) {
    const std::string good = Movie{}.file();
    // The size field is the 4 bytes in front of the type.
    const size_t moov = good.find("moov") - 4;
    // The first 28 bytes are the ftyp box alone.
    const std::string ftyp = good.substr(0, 28);
    std::string moov_past_end = good;
    // A first size byte of 0x7f makes moov claim about 2.1e9 bytes, far past the end.
    moov_past_end[moov] = '\x7f';
    std::string child_past_parent = good;
    const size_t trak = good.find("trak") - 4;
    // trak claims 0x00FFFFFF bytes, more than its moov parent holds.
    child_past_parent.replace(trak, 4, be(0x00FFFFFF, 4));
    std::string tiny_box = good;
    // mdat's size field starts at 28, right after ftyp.
    tiny_box.replace(28, 4, be(4, 4));  // the mdat's size smaller than its header
    struct Case {
        const char* what;
        std::string bytes;
        audio::OpenFailure want;
    } cases[] = {
        {"movie box past the end", moov_past_end, audio::OpenFailure::damaged},
        {"track past its parent", child_past_parent, audio::OpenFailure::damaged},
        {"box smaller than its header", tiny_box, audio::OpenFailure::damaged},
        {"no movie box", ftyp + box("mdat", "x"), audio::OpenFailure::damaged},
        {"no track", ftyp + box("moov", box("mvhd", kFull + std::string(20, '\0'))),
         audio::OpenFailure::not_audio},
        {"64-bit size cut off", ftyp + be(1, 4) + "mdat" + be(0, 3), audio::OpenFailure::damaged},
        {"an image", box("ftyp", "heic" + be(0, 4) + "mif1heic") + good.substr(28),
         audio::OpenFailure::not_audio},
        {"a WAV file", "RIFF" + be(0, 4) + "WAVEfmt " + std::string(40, '\0'),
         audio::OpenFailure::not_audio},
        {"empty", "", audio::OpenFailure::not_audio},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(read(c.bytes).failure, c.want);
    }
}

// A file cut short keeps the access units that lie wholly inside it.
TEST(Mp4Box, CutShortKeepsWhatIsThere) {
    Movie m;
    m.samples = 4;
    std::string bytes = m.file();
    // The movie box moves to the front, then the data is cut in its third sample.
    const size_t moov = bytes.find("moov") - 4;
    const std::string movie = bytes.substr(moov);
    // data points just past the mdat type, so data - 8 is the start of the mdat box.
    const size_t data = bytes.find("mdat") + 4;
    Movie front = m;
    // The new stco offset is as wide as the old, so moov keeps its size; the data then begins at
    // 28 + moov size + mdat's 8-byte header.
    front.offsets_box = box("stco", kFull + be(1, 4) + be(28 + movie.size() + 8, 4));
    const std::string refit = front.file();
    const std::string refit_movie = refit.substr(refit.find("moov") - 4);
    // ftyp, the refitted moov, the mdat header and 250 data bytes: samples 0 and 1 (bytes 0 to
    // 199) are whole, sample 2 would end at 300 and is cut, sample 3 is absent.
    const std::string cut = refit.substr(0, 28) + refit_movie + bytes.substr(data - 8, 8 + 250);
    const audio::Mp4Result r = read(cut);
    ASSERT_EQ(r.failure, audio::OpenFailure::none);
    EXPECT_EQ(r.track.samples.size(), 2u);
}

// A fragmented file: the movie box has no samples, each fragment adds some.
TEST(Mp4Box, FragmentsAddTheirSamples) {
    Movie m;
    m.samples = 0;
    m.moov_extra =
        box("mvex", box("trex", kFull + be(1, 4) + be(1, 4) + be(1024, 4) + be(0, 4) + be(0, 4)));
    const std::string movie = m.file();
    // One fragment of three samples (sizes 10, 20, 30), its data counted from
    // the fragment box; `count` and `data` vary per case.
    auto fragment = [](uint32_t count, const std::string& data) {
        // Flag 0x020000 is default-base-is-moof, so the run's data offset counts from the moof's
        // first byte; track 1.
        const std::string tfhd = box("tfhd", be(0x020000, 4) + be(1, 4));
        std::string sizes;
        for (uint32_t i = 0; i < 3; ++i) sizes += be(10 * (i + 1), 4);
        // 80 bytes: moof header 8, mfhd 16, traf header 8, tfhd 16, trun 32 (8 header, 4 flags, 4
        // count, 4 offset, 3 sizes of 4); + 8 steps over the mdat header to the first data byte.
        const uint32_t header = 8 + 16 + 8 + 16 + 32;  // moof, mfhd, traf, tfhd, trun
        const std::string trun =
            box("trun", be(0x201, 4) + be(count, 4) + be(header + 8, 4) + sizes);
        return box("moof", box("mfhd", kFull + be(1, 4)) + box("traf", tfhd + trun)) +
               box("mdat", data);
    };
    // 60 bytes cover the three samples, 10 + 20 + 30.
    const std::string data(60, '\x21');
    struct Case {
        const char* what;
        std::string bytes;
        audio::OpenFailure want;
        size_t samples;
    } cases[] = {
        {"two fragments", movie + fragment(3, data) + fragment(3, data), audio::OpenFailure::none,
         6},
        {"the second cut in its second sample",
         movie + fragment(3, data) + fragment(3, data).substr(0, 100), audio::OpenFailure::none, 4},
        {"a run counting more samples than it lists", movie + fragment(0x10000000, data),
         audio::OpenFailure::damaged, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const audio::Mp4Result r = read(c.bytes);
        EXPECT_EQ(r.failure, c.want);
        if (c.want != audio::OpenFailure::none) continue;
        // In the cut case the second fragment keeps 100 - 80 - 8 = 12 data bytes: its 10-byte
        // first sample is whole and its 20-byte second is not, so 3 + 1 = 4.
        ASSERT_EQ(r.track.samples.size(), c.samples);
        // The first sample lies after the movie, the 80-byte moof and the 8-byte mdat header;
        // sample 2 starts 10 + 20 = 30 bytes later.
        const size_t first = movie.size() + 80 + 8;
        EXPECT_EQ(r.track.samples[0].offset, first);
        EXPECT_EQ(r.track.samples[2].offset, first + 30);
        EXPECT_EQ(r.track.samples[2].size, 30u);
        // Each sample lasts the trex's 1024 ticks: six samples give 6144.
        EXPECT_EQ(r.track.media_duration, c.samples * 1024);
    }
}

TEST(Mp4Box, ItunesGaplessRecord) {
    struct Case {
        const char* text;
        bool valid;
        uint64_t delay = 0, padding = 0, length = 0;
    } cases[] = {
        {" 00000000 00000840 000001CA 00000000003F1F76 00000000 00000000", true, 0x840, 0x1CA,
         0x3F1F76},
        {" 00000000 00000400 00000158 000000000006BAA8", true, 1024, 344, 441000},
        {"00000000 00000840 000001ca 00000000003f1f76", true, 0x840, 0x1CA, 0x3F1F76},
        {" 00000000 00000840 000001CA 0000000000000000", false},        // no music
        {" 00000000 00000840 000001CA", false},                         // cut short
        {" 00000000 0000084G 000001CA 00000000003F1F76", false},        // not hexadecimal
        {" 00000000 000000000840 000001CA 0000000000003F1F76", false},  // too many digits
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The second, third and fourth hex words are delay, padding and length: 00000400 is 1024,
        // 00000158 is 344, 6BAA8 is 441000; a missing leading space or lowercase digits are taken,
        // a zero length, too few words, a non-hex digit or a word too long are refused.
        const auto g = audio::parse_itunes_gapless(c.text);
        ASSERT_EQ(g.has_value(), c.valid);
        if (!g) continue;
        EXPECT_EQ(g->delay, c.delay);
        EXPECT_EQ(g->padding, c.padding);
        EXPECT_EQ(g->length, c.length);
    }
}

TEST(Mp4Box, AacConfig) {
    struct Case {
        std::vector<uint8_t> bytes;
        bool valid;
        int object_type = 0, rate = 0, channels = 0, output_rate = 0;
        bool sbr = false, ps = false;
    } cases[] = {
        {{0x12, 0x10}, true, audio::aac_lc, 44100, 2, 44100, false, false},
        {{0x11, 0x88}, true, audio::aac_lc, 48000, 1, 48000, false, false},
        {{0x2B, 0x92, 0x08, 0x00}, true, audio::aac_lc, 22050, 2, 44100, true, false},  // HE-AAC
        {{0xEB, 0x09, 0x88, 0x00}, true, audio::aac_lc, 24000, 1, 48000, true, true},   // HE-AAC v2
        {{0xF8, 0x9E, 0x00, 0x3E, 0x80, 0x00}, true, 36, 8000, 0, 8000, false, false},  // lossless
        {{0x12}, false},
        {{0x16, 0x90}, false},  // a reserved rate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const auto a = audio::parse_aac_config(c.bytes.data(), c.bytes.size());
        ASSERT_EQ(a.has_value(), c.valid);
        if (!a) continue;
        EXPECT_EQ(a->object_type, c.object_type);
        EXPECT_EQ(a->sample_rate, c.rate);
        EXPECT_EQ(a->channels, c.channels);
        // With SBR the output rate is twice the core rate, 22050 to 44100 or 24000 to 48000;
        // without it the two are equal.
        EXPECT_EQ(a->output_rate, c.output_rate);
        EXPECT_EQ(a->sbr, c.sbr);
        EXPECT_EQ(a->ps, c.ps);
    }
}

}  // namespace
