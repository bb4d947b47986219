// The skin loader over a plain skin image.
#include <cstddef>
#include <cstdint>

#include "fuzz/skin_fuzz_exercise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    exercise_skin(std::vector<std::uint8_t>(data, data + size));
    return 0;
}
