/*
 * Drives libFLAC's stream decoder over a platform InputStream. Callbacks routes the library's
 * read, seek, tell, length and eof requests to the stream in file_. Its write callback interleaves
 * each decoded frame into pending_, and its metadata callback takes STREAMINFO into info_. open()
 * loads the library, creates the Handle and reads the metadata; next() then steps the decoder
 * until write has left a frame. The stream must outlive the object, since every callback reads
 * through file_.
 */
#include "audio/flac/flac_decoder.h"

#include <algorithm>
#include <limits>
#include <string>

#include "audio/flac/flac_library.h"
#include "platform/services/file_stream.h"
#include "platform/services/log.h"

namespace audio {

namespace {
// The library's calls; only reached once a decoder was made with them.
const FlacCalls& flac() {
    return *flac_library();
}
}  // namespace

struct FlacDecoder::Callbacks {
    static FLAC__StreamDecoderReadStatus read(const FLAC__StreamDecoder*, FLAC__byte buffer[],
                                              size_t* bytes, void* data) {
        auto* self = static_cast<FlacDecoder*>(data);
        // Capped to fit the stream's 32-bit read count. A read of 0 bytes reports the end of the
        // stream.
        const size_t ask = std::min<size_t>(*bytes, 0x7FFFFFFF);
        *bytes = ask == 0 ? 0 : self->file_->read(buffer, static_cast<uint32_t>(ask));
        return *bytes == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM
                           : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
    }
    static FLAC__StreamDecoderSeekStatus seek(const FLAC__StreamDecoder*, FLAC__uint64 offset,
                                              void* data) {
        auto* self = static_cast<FlacDecoder*>(data);
        // Offsets outside the file's 32-bit range fail, so the library never
        // believes a seek happened that did not.
        if (offset > std::numeric_limits<uint32_t>::max() ||
            !self->file_->seek_to(static_cast<uint32_t>(offset)))
            return FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;
        return FLAC__STREAM_DECODER_SEEK_STATUS_OK;
    }
    static FLAC__StreamDecoderTellStatus tell(const FLAC__StreamDecoder*, FLAC__uint64* offset,
                                              void* data) {
        *offset = static_cast<FlacDecoder*>(data)->file_->position();
        return FLAC__STREAM_DECODER_TELL_STATUS_OK;
    }
    static FLAC__StreamDecoderLengthStatus length(const FLAC__StreamDecoder*, FLAC__uint64* length,
                                                  void* data) {
        *length = static_cast<FlacDecoder*>(data)->file_->size();
        return FLAC__STREAM_DECODER_LENGTH_STATUS_OK;
    }
    static FLAC__bool eof(const FLAC__StreamDecoder*, void* data) {
        platform::InputStream& file = *static_cast<FlacDecoder*>(data)->file_;
        return file.position() >= file.size();
    }
    static FLAC__StreamDecoderWriteStatus write(const FLAC__StreamDecoder*,
                                                const FLAC__Frame* frame,
                                                const FLAC__int32* const buffer[], void* data) {
        auto* self = static_cast<FlacDecoder*>(data);
        const uint32_t channels = frame->header.channels;
        const uint32_t count = frame->header.blocksize;
        Frame& out = self->pending_;
        out.channels = static_cast<int32_t>(channels);
        out.bits_per_sample = static_cast<int32_t>(frame->header.bits_per_sample);
        out.sample_rate = static_cast<int32_t>(frame->header.sample_rate);
        // The library gives one buffer per channel; the loops interleave them, so sample i of
        // channel c goes to i*channels+c.
        out.samples.resize(size_t{channels} * count);
        for (uint32_t c = 0; c < channels; ++c)
            for (uint32_t i = 0; i < count; ++i)
                out.samples[size_t{i} * channels + c] = buffer[c][i];
        self->has_pending_ = true;
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }
    static void metadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* block,
                         void* data) {
        auto* self = static_cast<FlacDecoder*>(data);
        // Only the first STREAMINFO is kept.
        if (block->type != FLAC__METADATA_TYPE_STREAMINFO || self->have_info_) return;
        const auto& si = block->data.stream_info;
        self->info_.channels = static_cast<int32_t>(si.channels);
        self->info_.bits_per_sample = static_cast<int32_t>(si.bits_per_sample);
        self->info_.sample_rate = static_cast<int32_t>(si.sample_rate);
        self->info_.total_samples = static_cast<int64_t>(
            std::min<FLAC__uint64>(si.total_samples, std::numeric_limits<int64_t>::max()));
        self->have_info_ = true;
    }
    // Damaged frames are reported here; the library skips them and goes on.
    static void error(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}
};

struct FlacDecoder::Handle {
    // The decoder is made only when the library loaded, so the destructor's check of d also guards
    // each call through flac().
    FLAC__StreamDecoder* d = flac_library() ? flac().FLAC__stream_decoder_new() : nullptr;
    ~Handle() {
        if (!d) return;
        flac().FLAC__stream_decoder_finish(d);
        flac().FLAC__stream_decoder_delete(d);
    }
};

FlacDecoder::FlacDecoder() = default;

FlacDecoder::~FlacDecoder() = default;

bool FlacDecoder::open(platform::InputStream& file, bool ogg) {
    // The handle and callbacks stay bound to the first stream, so a second open is refused.
    if (decoder_) return false;
    file_ = &file;
    if (!file.seek_to(0)) return false;
    std::string reason;
    if (!flac_library(&reason)) {
        platform::get_log() << "FlacDecoder: " << reason << "\n";
        return false;
    }
    decoder_ = std::make_unique<Handle>();
    FLAC__StreamDecoder* d = decoder_->d;
    if (!d) return false;
    // Only STREAMINFO is wanted; pictures and tags are skipped unread.
    const auto init =
        ogg ? flac().FLAC__stream_decoder_init_ogg_stream : flac().FLAC__stream_decoder_init_stream;
    if (init(d, Callbacks::read, Callbacks::seek, Callbacks::tell, Callbacks::length,
             Callbacks::eof, Callbacks::write, Callbacks::metadata, Callbacks::error,
             this) != FLAC__STREAM_DECODER_INIT_STATUS_OK)
        return false;
    // Succeeds only if the metadata was read and the metadata callback saw a STREAMINFO block.
    return flac().FLAC__stream_decoder_process_until_end_of_metadata(d) && have_info_;
}

bool FlacDecoder::next(Frame& frame) {
    if (!decoder_ || !decoder_->d) return false;
    // A single step can end without a frame, so it repeats until write sets has_pending_ or the
    // stream ends.
    while (!has_pending_) {
        const FLAC__StreamDecoderState state = flac().FLAC__stream_decoder_get_state(decoder_->d);
        if (state == FLAC__STREAM_DECODER_END_OF_STREAM) return false;
        if (!flac().FLAC__stream_decoder_process_single(decoder_->d)) return false;
    }
    // The swap leaves the caller's old buffer in pending_, where the next write reuses it.
    std::swap(frame, pending_);
    has_pending_ = false;
    return true;
}

int64_t FlacDecoder::count_remaining() {
    int64_t total = 0;
    while (decoder_ && decoder_->d &&
           flac().FLAC__stream_decoder_get_state(decoder_->d) !=
               FLAC__STREAM_DECODER_END_OF_STREAM) {
        FLAC__StreamDecoder* d = decoder_->d;
        if (!flac().FLAC__stream_decoder_skip_single_frame(d)) break;
        // The call ended at the end of the stream instead of on a frame.
        if (flac().FLAC__stream_decoder_get_state(d) == FLAC__STREAM_DECODER_END_OF_STREAM) break;
        // The format of the frame just skipped.
        if (static_cast<int32_t>(flac().FLAC__stream_decoder_get_channels(d)) != info_.channels ||
            static_cast<int32_t>(flac().FLAC__stream_decoder_get_sample_rate(d)) !=
                info_.sample_rate)
            break;
        // Sums the block sizes of the skipped frames; for example, three frames of 4096 give
        // 12288.
        total += flac().FLAC__stream_decoder_get_blocksize(d);
    }
    return total;
}

bool FlacDecoder::seek(int64_t sample) {
    if (!decoder_ || !decoder_->d || sample < 0) return false;
    // Drops a frame left from before the seek, so next() hands out only what the seek produced.
    has_pending_ = false;
    if (flac().FLAC__stream_decoder_seek_absolute(decoder_->d, static_cast<FLAC__uint64>(sample)))
        return true;
    has_pending_ = false;
    // After a failed seek, the flush leaves the decoder ready to try another seek.
    flac().FLAC__stream_decoder_flush(decoder_->d);
    return false;
}

}  // namespace audio
