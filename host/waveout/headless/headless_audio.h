#pragma once
// How the headless sound output plays: at what pace, and whether it records
// what it played. Devices read these when they open.
//
// Until set_headless_audio is called they come from the environment:
//   TUNELATHE_AUDIO_SPEED   pace as a multiple of real time (default 1; 0 = as
//                           fast as buffers arrive)
//   TUNELATHE_AUDIO_RECORD  path of a WAV file that receives everything played
// A recording keeps growing across devices while the format stays the same; a
// device with another format continues in "<name>-2.wav", "<name>-3.wav" ...
#include <filesystem>
#include <functional>
#include <span>

#include "host/waveout/wave_format.h"

namespace host {

struct HeadlessAudio {
    double speed = 1.0;
    std::filesystem::path record_path;
    // Sees every played byte on the device's thread, before its buffer returns.
    std::function<void(const WaveFormat&, std::span<const uint8_t>)> tap;
};

void set_headless_audio(HeadlessAudio options);
// Back to the environment's settings; a recording in progress is finished.
void reset_headless_audio();
HeadlessAudio headless_audio();

}  // namespace host
