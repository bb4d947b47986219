#pragma once
// What the audio fuzz targets share: the input bytes as a file the readers can
// open, and draining a port so every block a reader or stage makes is touched.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "audio/flow/data_flow.h"
#include "host/core/text.h"

// A file in /dev/shm (memory) holding the input; one per process.
inline std::u16string fuzz_input_file(const uint8_t* data, size_t size) {
    static const std::string path = "/dev/shm/tl_audio_fuzz_" + std::to_string(getpid());
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return host::utf8_to_utf16(path);
}

// Pulls until the port runs dry (bounded, so a stuck producer shows as a
// timeout only if one pull hangs), summing the bytes so nothing is optimised away.
inline uint64_t drain(audio::OutputPort& port, int32_t n, int max_pulls = 2000) {
    uint64_t sum = 0;
    for (int i = 0; i < max_pulls; ++i) {
        const audio::Block b = port.pull(n);
        if (b.empty()) break;
        const uint8_t* p = b.data.data();
        for (size_t k = 0; k < b.length(); k += 61) sum += p[k];
    }
    return sum;
}
