/*
 * Wraps one faad2 decoder handle. open() loads the library, closes any earlier handle and
 * configures a new one; the two init calls then feed it an ADTS header or an AudioSpecificConfig.
 * decode() turns one access unit into interleaved 16-bit samples, along with what the library
 * reported about them. Every call goes through the table that faad_library() bound, so open() has
 * to succeed before anything else reaches the library.
 */
#include "audio/aac/faad_decoder.h"

#include <climits>
#include <string>

#include "audio/aac/faad_library.h"
#include "platform/services/log.h"

namespace audio {

namespace {
NeAACDecHandle h(void* handle) {
    return static_cast<NeAACDecHandle>(handle);
}
// The library's calls; only reached once open() found the library.
const FaadCalls& faad() {
    return *faad_library();
}
}  // namespace

FaadDecoder::~FaadDecoder() {
    if (handle_) faad().NeAACDecClose(h(handle_));
}

bool FaadDecoder::open(bool upsample) {
    std::string reason;
    if (!faad_library(&reason)) {
        platform::get_log() << "FaadDecoder: " << reason << "\n";
        return false;
    }
    // A second open closes the earlier handle first, so re-initialising never keeps two handles.
    if (handle_) faad().NeAACDecClose(h(handle_));
    handle_ = faad().NeAACDecOpen();
    if (!handle_) return false;
    NeAACDecConfigurationPtr config = faad().NeAACDecGetCurrentConfiguration(h(handle_));
    config->outputFormat = FAAD_FMT_16BIT;
    config->downMatrix = 1;
    // The library's flag is the inverse: upsample true clears it and so lets the library double
    // the rate.
    config->dontUpSampleImplicitSBR = upsample ? 0 : 1;
    return faad().NeAACDecSetConfiguration(h(handle_), config) != 0;
}

bool FaadDecoder::init_adts(const uint8_t* header, size_t size, bool upsample) {
    // The library takes an unsigned long length; larger sizes are refused.
    if (!open(upsample) || size > ULONG_MAX) return false;
    unsigned long rate = 0;
    unsigned char channels = 0;
    return faad().NeAACDecInit(h(handle_), const_cast<uint8_t*>(header),
                               static_cast<unsigned long>(size), &rate, &channels) >= 0;
}

bool FaadDecoder::init_config(const uint8_t* config, size_t size, bool upsample) {
    if (!open(upsample) || size > ULONG_MAX) return false;
    unsigned long rate = 0;
    unsigned char channels = 0;
    return faad().NeAACDecInit2(h(handle_), const_cast<uint8_t*>(config),
                                static_cast<unsigned long>(size), &rate, &channels) >= 0;
}

FaadDecoder::Frame FaadDecoder::decode(const uint8_t* unit, size_t size) {
    Frame frame;
    if (!handle_) {
        frame.error = true;
        return frame;
    }
    NeAACDecFrameInfo info{};
    void* out = faad().NeAACDecDecode(h(handle_), &info, const_cast<uint8_t*>(unit),
                                      static_cast<unsigned long>(size));
    // A null buffer counts as an error only when the library claimed samples; null with no samples
    // is an empty frame with zero values.
    frame.error = info.error != 0 || (!out && info.samples != 0);
    if (frame.error) return frame;
    frame.samples = static_cast<const int16_t*>(out);
    frame.values = out ? info.samples : 0;
    frame.channels = info.channels;
    frame.sample_rate = static_cast<int>(info.samplerate);
    frame.upsampled_without_sbr = info.sbr == NO_SBR_UPSAMPLED;
    frame.parametric_stereo = info.ps != 0;
    return frame;
}

void FaadDecoder::post_seek_reset(int64_t unit) {
    // Without a handle there is nothing to reset.
    if (handle_) faad().NeAACDecPostSeekReset(h(handle_), static_cast<long>(unit));
}

}  // namespace audio
