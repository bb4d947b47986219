#include "audio/source/open_audio_source.h"

#include <type_traits>

#include "audio/aac/file_reader_aac.h"
#include "audio/flac/file_reader_flac.h"
#include "audio/mp3/decoder_mp3.h"
#include "audio/mp3/file_reader_mp3.h"
#include "audio/mp3/id3v1_tag.h"
#include "audio/mpc/file_reader_mpc.h"
#include "audio/ogg/file_reader_ogg.h"
#include "audio/opus/file_reader_opus.h"
#include "audio/wav/decoder_adpcm.h"
#include "audio/wav/decoder_gsm.h"
#include "audio/wav/wav_adpcm_reader.h"
#include "audio/wav/wav_codec_reader.h"
#include "audio/wav/wav_gsm_reader.h"
#include "audio/wav/wav_pcm_reader.h"
#include "host/core/text.h"
#include "platform/services/file_stream.h"

namespace audio {

namespace {

// How much a refusal tells the user, least first: a reader that recognised
// its format and found it damaged or of a codec we lack beats one that simply
// did not recognise the file.
int weight(OpenFailure why) {
    switch (why) {
        case OpenFailure::none:
            return 0;
        case OpenFailure::not_audio:
            return 1;
        case OpenFailure::unreadable:
            return 2;
        case OpenFailure::unsupported:
            return 3;
        case OpenFailure::damaged:
            return 4;
    }
    return 0;
}

// Every probe calls this with its reader: true when the reader took the file;
// otherwise `why` keeps the more telling of its reason and the reader's.
bool accepted(const AudioReader& reader, OpenFailure& why) {
    if (reader.is_open()) return true;
    const OpenFailure mine = reader.open_failure();
    if (weight(mine) > weight(why)) why = mine;
    return false;
}

// 8-bit and 16-bit PCM of one or two channels goes to the chain as it is
// stored; any other PCM is read by the codec reader below, which converts it
// or, for a header that cannot describe audio (no channels, no rate, frames
// of the wrong size), refuses it as damaged.
std::unique_ptr<AudioSource> open_pcm(const std::u16string& path, OpenFailure& why) {
    auto reader = std::make_unique<WavPcmReader>(path);
    if (!accepted(*reader, why)) return nullptr;
    const int32_t bits = reader->bits_per_sample();
    const int32_t channels = reader->channels();
    if ((bits != 8 && bits != 16) || channels < 1 || channels > 2 || reader->sample_rate() < 1 ||
        reader->format().block_align != channels * bits / 8) {
        return nullptr;
    }
    return std::make_unique<AudioSource>(u"PCM", file_name_of(path), std::move(reader));
}

std::unique_ptr<AudioSource> open_wav_codec(const std::u16string& path, OpenFailure& why) {
    auto reader = std::make_unique<WavCodecReader>(path);
    if (!accepted(*reader, why)) return nullptr;
    std::u16string format_name = reader->format_name();
    return std::make_unique<AudioSource>(std::move(format_name), file_name_of(path),
                                         std::move(reader));
}

// The formats that need nothing but their reader, or a reader and a stage.
template <class Reader, class Stage = void>
std::unique_ptr<AudioSource> open_simple(const std::u16string& path, const char16_t* format_name,
                                         OpenFailure& why) {
    auto reader = std::make_unique<Reader>(path);
    if (!accepted(*reader, why)) return nullptr;
    if constexpr (std::is_void_v<Stage>) {
        return std::make_unique<AudioSource>(format_name, file_name_of(path), std::move(reader));
    } else {
        return std::make_unique<AudioSource>(format_name, file_name_of(path), std::move(reader),
                                             std::make_unique<Stage>());
    }
}

std::unique_ptr<AudioSource> open_adpcm(const std::u16string& path, OpenFailure& why) {
    return open_simple<WavAdpcmReader, DecoderAdpcm>(path, u"ADPCM", why);
}
std::unique_ptr<AudioSource> open_gsm(const std::u16string& path, OpenFailure& why) {
    return open_simple<WavGsmReader, DecoderGsm>(path, u"GSM", why);
}
std::unique_ptr<AudioSource> open_vorbis(const std::u16string& path, OpenFailure& why) {
    return open_simple<FileReaderOgg>(path, u"Vorbis", why);
}
std::unique_ptr<AudioSource> open_flac(const std::u16string& path, OpenFailure& why) {
    return open_simple<FileReaderFlac>(path, u"FLAC", why);
}
std::unique_ptr<AudioSource> open_opus(const std::u16string& path, OpenFailure& why) {
    return open_simple<FileReaderOpus>(path, u"Opus", why);
}
std::unique_ptr<AudioSource> open_mpc(const std::u16string& path, OpenFailure& why) {
    return open_simple<FileReaderMpc>(path, u"MPC", why);
}
std::unique_ptr<AudioSource> open_aac(const std::u16string& path, OpenFailure& why) {
    return open_simple<FileReaderAac>(path, u"AAC", why);
}

// An MP3 source starts its decoder afresh on reset, and shows the ID3v1 title.
class AudioSourceMp3 : public AudioSource {
public:
    AudioSourceMp3(std::u16string display_name, std::unique_ptr<FileReaderMp3> reader)
        : AudioSource(u"mp3", std::move(display_name), std::move(reader),
                      std::make_unique<DecoderMp3>()) {}
    void reset() override { static_cast<DecoderMp3*>(stage())->reset(); }
};

std::unique_ptr<AudioSource> open_mp3(const std::u16string& path, OpenFailure& why) {
    auto reader = std::make_unique<FileReaderMp3>(path);
    if (!accepted(*reader, why)) return nullptr;
    Id3v1Tag tag;
    const bool titled = tag.read(path) && !tag.title.empty();
    return std::make_unique<AudioSourceMp3>(
        titled ? host::ansi_to_wide(tag.title) : file_name_of(path), std::move(reader));
}

std::unique_ptr<AudioSource> probe_all(const std::u16string& path, OpenFailure& why) {
    // A file that cannot even be opened is no reader's business.
    if (platform::FileStream file; !file.open(path, platform::FileStream::mode_read)) {
        why = OpenFailure::unreadable;
        return nullptr;
    }
    // The probing order: PCM WAV, the other WAV codecs, ADPCM WAV, GSM WAV,
    // Ogg Vorbis, FLAC (native or in Ogg), Ogg Opus, Musepack, AAC (MP4 or ADTS), MP3. MP3 comes
    // last because its frame search would find sync words in anything; ADTS goes before it, as its
    // sync word's layer bits are 00, which MPEG audio never has. Each probe notes its reader's
    // refusal in `why` through accepted().
    using Probe = std::unique_ptr<AudioSource> (*)(const std::u16string&, OpenFailure&);
    static constexpr Probe probes[] = {open_pcm,  open_wav_codec, open_adpcm, open_gsm, open_vorbis,
                                       open_flac, open_opus,      open_mpc,   open_aac, open_mp3};
    for (Probe probe : probes) {
        if (auto source = probe(path, why)) return source;
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<AudioSource> open_audio_source(const std::u16string& path) {
    return open_audio_source(path, nullptr);
}

std::unique_ptr<AudioSource> open_audio_source(const std::u16string& path, OpenFailure* why) {
    OpenFailure reason = OpenFailure::none;
    std::unique_ptr<AudioSource> source = probe_all(path, reason);
    if (!source && reason == OpenFailure::none) reason = OpenFailure::not_audio;
    if (why) *why = source ? OpenFailure::none : reason;
    return source;
}

}  // namespace audio
