#include "audio/source/open_audio_source.h"

#include "audio/wav/wav_pcm_reader.h"

namespace {

std::unique_ptr<AudioSource> open_pcm(const std::u16string& path) {
    auto reader = std::make_unique<WavPcmReader>(path);
    if (!reader->is_open()) return nullptr;
    return std::make_unique<AudioSource>(u"PCM", file_name_of(path), std::move(reader));
}

}  // namespace

std::unique_ptr<AudioSource> open_audio_source(const std::u16string& path) {
    // The probing order: PCM WAV, ADPCM WAV, GSM WAV, Ogg Vorbis, Musepack, MP3.
    // MP3 comes last because its frame search would find sync words in anything.
    using Probe = std::unique_ptr<AudioSource> (*)(const std::u16string&);
    static constexpr Probe probes[] = {open_pcm};
    for (Probe probe : probes) {
        if (auto source = probe(path)) return source;
    }
    return nullptr;
}
