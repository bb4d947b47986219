/*
 * Wraps one libsoxr stream for interleaved floats, which the constructor creates single-threaded
 * once the library loads. When loading or creation fails, soxr_ stays null and process(), drain()
 * and clear() refuse or do nothing. process() and drain() share run(). run() grows the caller's
 * vector by a guessed output size for each library call, trims it to what came out, and repeats
 * until the input is used up and the library has nothing more to give.
 */
#include "audio/convert/soxr_resampler.h"

#include <cmath>

#include "audio/convert/soxr_library.h"
#include "platform/services/log.h"

namespace audio {

SoxrResampler::SoxrResampler(double in_rate, double out_rate, int32_t channels)
    : channels_(channels), ratio_(out_rate / in_rate) {
    std::string reason;
    lib_ = soxr_library(&reason);
    if (!lib_) {
        platform::get_log() << "SoxrResampler: " << reason << "\n";
        return;
    }
    soxr_error_t error = nullptr;
    const soxr_io_spec_t io = lib_->soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = lib_->soxr_quality_spec(SOXR_HQ, SOXR_LINEAR_PHASE);
    // One thread: the library would otherwise follow OMP_NUM_THREADS, and a
    // reader already runs on its own worker.
    const soxr_runtime_spec_t runtime = lib_->soxr_runtime_spec(1);
    soxr_t s = lib_->soxr_create(in_rate, out_rate, static_cast<unsigned>(channels), &error, &io,
                                 &quality, &runtime);
    // On a creation error soxr_ stays null, so ok() is false; unlike a missing library, this case
    // writes no log line.
    if (error) {
        lib_->soxr_delete(s);
        return;
    }
    soxr_ = s;
}

SoxrResampler::~SoxrResampler() {
    if (soxr_) lib_->soxr_delete(soxr_);
}

bool SoxrResampler::process(const float* in, int64_t frames, std::vector<float>& out) {
    if (!soxr_) return false;
    if (frames <= 0) return true;
    return run(in, static_cast<size_t>(frames), out);
}

bool SoxrResampler::drain(std::vector<float>& out) {
    if (!soxr_) return false;
    // A null input tells the library the signal has ended; it then hands out
    // its held-back tail over as many calls as it needs, ending with none.
    return run(nullptr, 0, out);
}

void SoxrResampler::clear() {
    if (soxr_) lib_->soxr_clear(soxr_);
}

bool SoxrResampler::run(const float* in, size_t frames, std::vector<float>& out) {
    // Output frames offered per call are the expected count plus a margin: 1000 frames at ratio
    // 0.181 give 182 + 1024 = 1206, and drain's zero frames give 1024.
    const size_t room = static_cast<size_t>(std::ceil(static_cast<double>(frames) * ratio_)) + 1024;
    size_t used = 0;
    for (;;) {
        const size_t start = out.size();
        out.resize(start + room * static_cast<size_t>(channels_));
        size_t in_done = 0, out_done = 0;
        const soxr_error_t error =
            in ? lib_->soxr_process(soxr_, in + used * static_cast<size_t>(channels_),
                                    frames - used, &in_done, out.data() + start, room, &out_done)
               : lib_->soxr_process(soxr_, nullptr, 0, nullptr, out.data() + start, room,
                                    &out_done);
        // Trims to the frames actually written before the error check, so on failure whatever this
        // call produced stays appended.
        out.resize(start + out_done * static_cast<size_t>(channels_));
        if (error) return false;
        used += in_done;
        // A call that filled all the room may have more to give, so input runs end only once all
        // frames are consumed and a call came up short.
        if (in && used == frames && out_done < room) return true;
        if (!in && out_done == 0) return true;
    }
}

}  // namespace audio
