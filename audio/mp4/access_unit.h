#pragma once
// AccessUnit: where one coded frame of a stream lies in its file. Our file
// streams address up to 4 GiB, so 32 bits hold any place.
#include <cstdint>

namespace audio {

struct AccessUnit {
    uint32_t offset = 0;
    uint32_t size = 0;
};

}  // namespace audio
