#include "audio/opus/opus_file.h"

#include <cstdio>
#include <limits>
#include <string>

#include "audio/opus/opusfile_library.h"
#include "platform/services/file_stream.h"
#include "platform/services/log.h"

namespace audio {

namespace {

int read_cb(void* source, unsigned char* buffer, int bytes) {
    if (bytes <= 0) return 0;
    return static_cast<int>(
        static_cast<platform::InputStream*>(source)->read(buffer, static_cast<uint32_t>(bytes)));
}

// Offsets outside the file's 32-bit range fail, so the library never believes
// a seek happened that did not.
int seek_cb(void* source, opus_int64 offset, int whence) {
    auto* file = static_cast<platform::InputStream*>(source);
    opus_int64 target = offset;
    if (whence == SEEK_CUR) target += file->position();
    if (whence == SEEK_END) target += file->size();
    if (target < 0 || target > std::numeric_limits<uint32_t>::max()) return -1;
    return file->seek_to(static_cast<uint32_t>(target)) ? 0 : -1;
}

opus_int64 tell_cb(void* source) {
    return static_cast<platform::InputStream*>(source)->position();
}

// The reader closes its file itself.
int close_cb(void*) {
    return 0;
}

// The library's calls; only reached once open() found the library.
const OpusfileCalls& opusfile() {
    return *opusfile_library();
}

}  // namespace

OpusFile::~OpusFile() {
    if (of_) opusfile().op_free(of_);
}

int OpusFile::open(platform::InputStream& file) {
    if (of_) return OP_EINVAL;
    std::string reason;
    if (!opusfile_library(&reason)) {
        // Without the library no Opus file can be read: a codec we lack.
        platform::get_log() << "OpusFile: " << reason << "\n";
        return OP_EIMPL;
    }
    if (!file.seek_to(0)) return OP_EREAD;
    const OpusFileCallbacks callbacks = {read_cb, seek_cb, tell_cb, close_cb};
    int error = 0;
    // On failure the library leaves the stream to its owner.
    of_ = opusfile().op_open_callbacks(&file, &callbacks, nullptr, 0, &error);
    if (!of_) return error < 0 ? error : OP_EFAULT;
    // Rounded, not dithered: the dither's noise depends on where decoding
    // began, so two decoders of one song (the overview's two halves, a seek
    // and a decode from the start) would differ by a few steps.
    opusfile().op_set_dither_enabled(of_, 0);
    return 0;
}

int OpusFile::channels() const {
    const OpusHead* head = of_ ? opusfile().op_head(of_, 0) : nullptr;
    return head ? head->channel_count : 0;
}

int32_t OpusFile::bitrate() const {
    const opus_int32 rate = of_ ? opusfile().op_bitrate(of_, -1) : 0;
    return rate > 0 ? rate : 0;
}

int64_t OpusFile::pcm_total() const {
    return of_ ? opusfile().op_pcm_total(of_, -1) : 0;
}

int64_t OpusFile::pcm_tell() const {
    return of_ ? opusfile().op_pcm_tell(of_) : 0;
}

bool OpusFile::pcm_seek(int64_t frame) {
    return of_ && opusfile().op_pcm_seek(of_, frame) == 0;
}

int OpusFile::read_stereo(int16_t* buffer, int frames) {
    if (!of_) return OP_EINVAL;
    return opusfile().op_read_stereo(of_, buffer, frames * 2);
}

}  // namespace audio
