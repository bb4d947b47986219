#include "audio/source/open_audio_source.h"

#include <type_traits>

#include "audio/mp3/decoder_mp3.h"
#include "audio/mp3/file_reader_mp3.h"
#include "audio/mp3/id3v1_tag.h"
#include "audio/mpc/file_reader_mpc.h"
#include "audio/ogg/file_reader_ogg.h"
#include "audio/wav/decoder_adpcm.h"
#include "audio/wav/decoder_gsm.h"
#include "audio/wav/wav_adpcm_reader.h"
#include "audio/wav/wav_gsm_reader.h"
#include "audio/wav/wav_pcm_reader.h"
#include "host/core/text.h"

namespace {

std::unique_ptr<AudioSource> open_pcm(const std::u16string& path) {
    auto reader = std::make_unique<WavPcmReader>(path);
    if (!reader->is_open()) return nullptr;
    return std::make_unique<AudioSource>(u"PCM", file_name_of(path), std::move(reader));
}

// The formats that need nothing but their reader, or a reader and a stage.
template <class Reader, class Stage = void>
std::unique_ptr<AudioSource> open_simple(const std::u16string& path, const char16_t* format_name) {
    auto reader = std::make_unique<Reader>(path);
    if (!reader->is_open()) return nullptr;
    if constexpr (std::is_void_v<Stage>) {
        return std::make_unique<AudioSource>(format_name, file_name_of(path), std::move(reader));
    } else {
        return std::make_unique<AudioSource>(format_name, file_name_of(path), std::move(reader),
                                             std::make_unique<Stage>());
    }
}

std::unique_ptr<AudioSource> open_adpcm(const std::u16string& path) {
    return open_simple<WavAdpcmReader, DecoderAdpcm>(path, u"ADPCM");
}
std::unique_ptr<AudioSource> open_gsm(const std::u16string& path) {
    return open_simple<WavGsmReader, DecoderGsm>(path, u"GSM");
}
std::unique_ptr<AudioSource> open_vorbis(const std::u16string& path) {
    return open_simple<FileReaderOgg>(path, u"Vorbis");
}
std::unique_ptr<AudioSource> open_mpc(const std::u16string& path) {
    return open_simple<FileReaderMPC>(path, u"MPC");
}

// An MP3 source starts its decoder afresh on reset, and shows the ID3v1 title.
class AudioSourceMP3 : public AudioSource {
public:
    AudioSourceMP3(std::u16string display_name, std::unique_ptr<FileReaderMP3> reader)
        : AudioSource(u"mp3", std::move(display_name), std::move(reader),
                      std::make_unique<DecoderMP3>()) {}
    void reset() override { static_cast<DecoderMP3*>(stage())->reset(); }
};

std::unique_ptr<AudioSource> open_mp3(const std::u16string& path) {
    auto reader = std::make_unique<FileReaderMP3>(path);
    if (!reader->is_open()) return nullptr;
    Id3v1Tag tag;
    const bool titled = tag.read(path) && !tag.title.empty();
    return std::make_unique<AudioSourceMP3>(
        titled ? host::ansi_to_wide(tag.title) : file_name_of(path), std::move(reader));
}

}  // namespace

std::unique_ptr<AudioSource> open_audio_source(const std::u16string& path) {
    // The probing order: PCM WAV, ADPCM WAV, GSM WAV, Ogg Vorbis, Musepack, MP3.
    // MP3 comes last because its frame search would find sync words in anything.
    using Probe = std::unique_ptr<AudioSource> (*)(const std::u16string&);
    static constexpr Probe probes[] = {open_pcm,    open_adpcm, open_gsm,
                                       open_vorbis, open_mpc,   open_mp3};
    for (Probe probe : probes) {
        if (auto source = probe(path)) return source;
    }
    return nullptr;
}
