// The WAV header parse of the three WAV readers (PCM, ADPCM, GSM), then their
// data through the decoder stages.
#include <cstddef>
#include <cstdint>

#include "audio/wav/decoder_adpcm.h"
#include "audio/wav/decoder_gsm.h"
#include "audio/wav/wav_adpcm_reader.h"
#include "audio/wav/wav_gsm_reader.h"
#include "audio/wav/wav_pcm_reader.h"
#include "fuzz/audio_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string path = fuzz_input_file(data, size);
    {
        WavPcmReader pcm(path);
        if (pcm.is_open()) {
            drain(pcm, 4096);
            pcm.seek(pcm.length() / 2);
            pcm.seconds_from_units(pcm.length());
        }
    }
    {
        WavAdpcmReader adpcm(path);
        DecoderAdpcm stage;
        connect(adpcm, &stage);
        if (adpcm.is_open()) {
            drain(stage, 1000);
            adpcm.seek(adpcm.length() / 2);
            adpcm.duration_seconds();
            drain(stage, 100000);
        }
    }
    {
        WavGsmReader gsm(path);
        DecoderGsm stage;
        connect(gsm, &stage);
        if (gsm.is_open()) {
            drain(stage, 1000);
            gsm.seek(1);
            drain(stage, 100000);
        }
    }
    return 0;
}
