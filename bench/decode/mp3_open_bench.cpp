// What opening an MP3 file costs: the probe and the index of every frame, as
// the file browser pays it when a song is chosen.
//
//   tunelathe-mp3-open-bench FILE [RUNS] [cold]
//
// Prints the median and the largest wall time of RUNS opens in ms, the median
// processor time (which a busy machine does not inflate), and what the file
// holds. "cold" drops the file's pages from the page cache before each
// open (posix_fadvise, which needs no privileges for a file one can read), so
// the index is built from the disk.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "audio/mp3/file_reader_mp3.h"
#include "host/core/text.h"
#include "host/fs/device_path.h"

namespace {

double cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

bool drop_from_cache(const char* path) {
    const int fd = open(path, O_RDONLY);
    if (fd < 0) return false;
    fdatasync(fd);
    const bool ok = posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
    close(fd);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tunelathe-mp3-open-bench FILE [RUNS] [cold]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    const bool cold = argc > 3 && std::strcmp(argv[3], "cold") == 0;
    const std::u16string path = host::to_device_path(std::filesystem::absolute(argv[1]));
    std::vector<double> ms, cpu;
    double seconds = 0;
    for (int i = 0; i < runs; ++i) {
        if (cold && !drop_from_cache(argv[1])) {
            std::fprintf(stderr, "cannot drop %s from the page cache\n", argv[1]);
            return 1;
        }
        const double c0 = cpu_ms();
        const auto t0 = std::chrono::steady_clock::now();
        audio::FileReaderMp3 reader(path);
        seconds = reader.duration_seconds();
        const auto t1 = std::chrono::steady_clock::now();
        cpu.push_back(cpu_ms() - c0);
        if (!reader.is_open()) {
            std::fprintf(stderr, "not an MP3 file: %s\n", argv[1]);
            return 1;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("%.2f ms median, %.2f ms at most, %.2f ms processor, %s cache, %.1f s of audio\n",
                ms[ms.size() / 2], ms.back(), cpu[cpu.size() / 2], cold ? "cold" : "warm", seconds);
    return 0;
}
