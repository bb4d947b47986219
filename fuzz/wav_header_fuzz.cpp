// The WAV header parse of the WAV readers (PCM, ADPCM, GSM, and the codec
// reader of 24/32-bit PCM, float, A-law, mu-law, IMA ADPCM, extensible and
// RF64 files), then their data through the decoder stages or the converter.
#include <cstddef>
#include <cstdint>

#include "audio/wav/decoder_adpcm.h"
#include "audio/wav/decoder_gsm.h"
#include "audio/wav/wav_adpcm_reader.h"
#include "audio/wav/wav_codec_reader.h"
#include "audio/wav/wav_gsm_reader.h"
#include "audio/wav/wav_pcm_reader.h"
#include "fuzz/audio_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string path = fuzz_input_file(data, size);
    {
        audio::WavPcmReader pcm(path);
        if (pcm.is_open()) {
            drain(pcm, 4096);
            pcm.seek(pcm.length() / 2);
            pcm.seconds_from_units(pcm.length());
        }
    }
    {
        audio::WavAdpcmReader adpcm(path);
        audio::DecoderAdpcm stage;
        audio::connect(adpcm, &stage);
        if (adpcm.is_open()) {
            drain(stage, 1000);
            adpcm.seek(adpcm.length() / 2);
            adpcm.duration_seconds();
            drain(stage, 100000);
        }
    }
    {
        audio::WavGsmReader gsm(path);
        audio::DecoderGsm stage;
        audio::connect(gsm, &stage);
        if (gsm.is_open()) {
            drain(stage, 1000);
            gsm.seek(1);
            drain(stage, 100000);
        }
    }
    {
        audio::WavCodecReader codec(path);
        codec.open_failure();
        if (codec.is_open()) {
            drain(codec, 4096, 200);
            codec.seek(codec.length() / 2 + 1);
            drain(codec, 333, 50);
            codec.seek(codec.length() - 1);
            drain(codec, 4096, 10);
            codec.bitrate();
            codec.duration_seconds();
        }
    }
    return 0;
}
