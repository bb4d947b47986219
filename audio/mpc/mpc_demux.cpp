/*
 * Wraps libmpcdec. State holds the reader record, whose callbacks route the library's reads,
 * seeks, position and size queries to the FileStream given to open; it also holds the demuxer
 * handle and the float buffer that frames decode into. open sets these up, checks the stream
 * information, and test-decodes the first frame before rewinding. decode and seek then work on the
 * open demuxer, and State's destructor releases it.
 */
#include "audio/mpc/mpc_demux.h"

#include <mpc/mpcdec.h>

#include <type_traits>

#include "platform/services/file_stream.h"

namespace audio {

static_assert(std::is_same_v<MPC_SAMPLE_FORMAT, float>, "the library is built for float output");

namespace {

// The reader's data pointer is the FileStream set in open.
platform::FileStream& file_of(mpc_reader* r) {
    return *static_cast<platform::FileStream*>(r->data);
}

mpc_int32_t read_cb(mpc_reader* r, void* buffer, mpc_int32_t size) {
    // A nonpositive size reads nothing rather than being cast to a huge unsigned count.
    if (size <= 0) return 0;
    return static_cast<mpc_int32_t>(file_of(r).read(buffer, static_cast<uint32_t>(size)));
}
mpc_bool_t seek_cb(mpc_reader* r, mpc_int32_t offset) {
    // A negative offset fails instead of wrapping through the unsigned cast.
    return offset >= 0 && file_of(r).seek_to(static_cast<uint32_t>(offset));
}
mpc_int32_t tell_cb(mpc_reader* r) {
    return static_cast<mpc_int32_t>(file_of(r).position());
}
mpc_int32_t size_cb(mpc_reader* r) {
    return static_cast<mpc_int32_t>(file_of(r).size());
}
mpc_bool_t canseek_cb(mpc_reader*) {
    return MPC_TRUE;
}

}  // namespace

// Kept behind a pointer, so the header names no library type.
struct MpcDemux::State {
    mpc_reader reader{};
    mpc_demux* demux = nullptr;
    // The library writes up to four frames' worth on some streams.
    MPC_SAMPLE_FORMAT buffer[MPC_DECODER_BUFFER_LENGTH];
    ~State() {
        if (demux) mpc_demux_exit(demux);
    }
};

MpcDemux::MpcDemux() : state_(std::make_unique<State>()) {}
MpcDemux::~MpcDemux() = default;

bool MpcDemux::open(platform::FileStream& file) {
    State& s = *state_;
    // A second open is refused while a demuxer exists.
    if (s.demux) return false;
    s.reader = mpc_reader{read_cb, seek_cb, tell_cb, size_cb, canseek_cb, &file};
    s.demux = mpc_demux_init(&s.reader);
    if (!s.demux) return false;
    mpc_streaminfo si;
    mpc_demux_get_info(s.demux, &si);
    // Only mono or stereo with a nonzero rate is accepted; on failure the demuxer is released, so
    // is_open stays false.
    if (si.channels < 1 || si.channels > 2 || si.sample_freq == 0) {
        mpc_demux_exit(s.demux);
        s.demux = nullptr;
        return false;
    }
    info_.channels = static_cast<int>(si.channels);
    info_.sample_rate = static_cast<int>(si.sample_freq);
    info_.average_bitrate = si.average_bitrate;
    info_.length = static_cast<int64_t>(mpc_streaminfo_get_length_samples(&si));
    // The headers alone accept some garbage (a stray "MP+" with any bytes
    // behind it): a stream counts only when its first frame decodes.
    const float* first = nullptr;
    // Only an error fails here, so a stream that ends at once still opens. seek(0) rewinds, so the
    // caller's first decode starts at the stream's beginning.
    if (decode(&first) < 0 || !seek(0)) {
        mpc_demux_exit(s.demux);
        s.demux = nullptr;
        return false;
    }
    return true;
}

bool MpcDemux::is_open() const {
    return state_->demux != nullptr;
}

int MpcDemux::decode(const float** samples) {
    State& s = *state_;
    if (!s.demux) return -1;
    // A frame may come out empty (samples skipped after a seek); a stream
    // that keeps giving nothing counts as broken.
    for (int attempt = 0; attempt < 64; ++attempt) {
        mpc_frame_info frame{};
        frame.buffer = s.buffer;
        if (mpc_demux_decode(s.demux, &frame) != MPC_STATUS_OK) return -1;
        // A frame with bits of -1 marks the end of the stream.
        if (frame.bits == -1) return 0;
        if (frame.samples == 0) continue;
        // More samples than kFrameSamples count as an error, so callers can size their buffers for
        // one frame.
        if (frame.samples > static_cast<unsigned>(kFrameSamples)) return -1;
        *samples = s.buffer;
        return static_cast<int>(frame.samples);
    }
    return -1;
}

bool MpcDemux::seek(int64_t frame) {
    // A negative frame is rejected before the unsigned cast.
    return state_->demux && frame >= 0 &&
           mpc_demux_seek_sample(state_->demux, static_cast<mpc_uint64_t>(frame)) == MPC_STATUS_OK;
}

}  // namespace audio
