#include "audio/mpg123/mpg123_decoder.h"

#include <mpg123.h>

#include <mutex>

namespace audio {

namespace {

// Older libraries want one call before the first handle; newer ones ignore it.
void init_library_once() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

}  // namespace

Mpg123Decoder::Mpg123Decoder() {
    init_library_once();
    int error = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &error);
    if (h == nullptr) return;
    // Every frame whole and on its own: no read-ahead for the next header (the
    // caller hands over indexed frames only), no gapless trimming (the caller
    // places each frame in time), no resampling, no stderr chatter.
    const long flags = MPG123_MONO_MIX | MPG123_QUIET | MPG123_NO_READAHEAD | MPG123_NO_RESYNC |
                       MPG123_IGNORE_INFOFRAME;
    bool ok =
        mpg123_param(h, MPG123_FLAGS, flags, 0) == MPG123_OK && mpg123_format_none(h) == MPG123_OK;
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; ok && i < count; ++i)
        ok = mpg123_format(h, rates[i], MPG123_MONO, MPG123_ENC_SIGNED_16) == MPG123_OK;
    ok = ok && mpg123_open_feed(h) == MPG123_OK;
    if (!ok) {
        mpg123_delete(h);
        return;
    }
    handle_ = h;
}

Mpg123Decoder::~Mpg123Decoder() {
    if (handle_ != nullptr) mpg123_delete(handle_);
}

bool Mpg123Decoder::decode_mixed(const uint8_t* data, size_t size) {
    samples_ = nullptr;
    length_ = 0;
    if (handle_ == nullptr) return false;
    if (mpg123_feed(handle_, data, size) == MPG123_OK) {
        // The first frame announces the format before its samples come.
        for (int tries = 0; tries < 3; ++tries) {
            off_t number = 0;
            unsigned char* audio = nullptr;
            size_t bytes = 0;
            const int result = mpg123_decode_frame(handle_, &number, &audio, &bytes);
            if (result == MPG123_NEW_FORMAT) continue;
            if (result != MPG123_OK || audio == nullptr || bytes == 0) break;
            samples_ = reinterpret_cast<const int16_t*>(audio);
            length_ = static_cast<int>(bytes / sizeof(int16_t));
            return true;
        }
    }
    // A frame the decoder refused may leave bytes behind that would glue onto
    // the next one: start afresh, so one bad frame costs only itself (and the
    // reservoir of the next few).
    mpg123_close(handle_);
    if (mpg123_open_feed(handle_) != MPG123_OK) {
        mpg123_delete(handle_);
        handle_ = nullptr;
    }
    return false;
}

}  // namespace audio
