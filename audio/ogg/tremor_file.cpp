#include "audio/ogg/tremor_file.h"

#include <tremor/ivorbisfile.h>

#include <cstdio>

#include "platform/services/file_stream.h"

namespace audio {

namespace {

size_t read_cb(void* buffer, size_t item_size, size_t items, void* source) {
    if (item_size == 0 || items == 0) return 0;
    auto* file = static_cast<platform::FileStream*>(source);
    const uint64_t want = uint64_t{item_size} * items;
    const uint32_t ask = want > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<uint32_t>(want);
    return file->read(buffer, ask) / item_size;
}

// Offsets outside the file's 32-bit range fail, so the library never believes
// a seek happened that did not.
int seek_cb(void* source, ogg_int64_t offset, int origin) {
    auto* file = static_cast<platform::FileStream*>(source);
    int64_t target = offset;
    if (origin == SEEK_CUR) target += file->position();
    if (origin == SEEK_END) target += file->size();
    if (target < 0 || target > 0xFFFFFFFF) return -1;
    return file->seek_to(static_cast<uint32_t>(target)) ? 0 : -1;
}

// The reader closes its file itself.
int close_cb(void*) {
    return 0;
}

long tell_cb(void* source) {
    return static_cast<long>(static_cast<platform::FileStream*>(source)->position());
}

}  // namespace

struct TremorFile::State {
    OggVorbis_File vf{};
};

TremorFile::TremorFile() : state_(std::make_unique<State>()) {}

TremorFile::~TremorFile() {
    if (open_) ov_clear(&state_->vf);
}

bool TremorFile::open(platform::FileStream& file) {
    if (open_) return false;
    const ov_callbacks callbacks = {read_cb, seek_cb, close_cb, tell_cb};
    open_ = ov_open_callbacks(&file, &state_->vf, nullptr, 0, callbacks) == 0;
    // A failed open leaves what the library allocated before it gave up;
    // clearing a state it cleared already finds nothing to free.
    if (!open_) ov_clear(&state_->vf);
    return open_;
}

TremorFile::Info TremorFile::info() const {
    Info result;
    if (!open_) return result;
    if (const vorbis_info* vi = ov_info(&state_->vf, -1)) {
        result.channels = vi->channels;
        result.sample_rate = static_cast<int>(vi->rate);
    }
    return result;
}

long TremorFile::bitrate() const {
    if (!open_) return 0;
    // The library divides the stream's bits by its duration in milliseconds,
    // which is 0 for a stream (or a link) without audio: fall back on the
    // encoder's nominal rate there.
    OggVorbis_File* vf = &state_->vf;
    for (int link = 0; link < ov_streams(vf); ++link) {
        if (ov_time_total(vf, link) <= 0) {
            const vorbis_info* vi = ov_info(vf, -1);
            return vi && vi->bitrate_nominal > 0 ? vi->bitrate_nominal : 0;
        }
    }
    return ov_bitrate(vf, -1);
}

int64_t TremorFile::pcm_total() const {
    return open_ ? ov_pcm_total(&state_->vf, -1) : 0;
}

int64_t TremorFile::pcm_tell() const {
    return open_ ? ov_pcm_tell(&state_->vf) : 0;
}

bool TremorFile::pcm_seek(int64_t frame) {
    return open_ && ov_pcm_seek(&state_->vf, frame) == 0;
}

long TremorFile::read(char* buffer, int size, Info& link) {
    if (!open_) return -1;
    int bitstream = 0;
    const long got = ov_read(&state_->vf, buffer, size, &bitstream);
    if (got > 0) link = info();
    return got;
}

}  // namespace audio
