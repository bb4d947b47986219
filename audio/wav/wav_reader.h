#pragma once
// WavReader: the common base of the readers of RIFF WAVE files. It opens the
// file for reading, parses the header with the format object it is given, and
// answers the format queries. Subclasses (PCM here; ADPCM and GSM beside it)
// add the unit arithmetic, seeking and the port's pull.
//
// Threads: every query and every operation that touches the file takes the
// reader's lock, so the user interface may ask for the position while a
// worker pumps.
#include <memory>
#include <mutex>
#include <string>

#include "audio/flow/pumped_reader.h"
#include "audio/wav/wav_format.h"
#include "platform/services/file_stream.h"

namespace audio {

class WavReader : public PumpedReader {
public:
    bool is_open() const override;
    // unreadable when the file could not be opened, else the parse's reason;
    // damaged for a file whose data could not be read after it opened.
    OpenFailure open_failure() const override;
    // Not open, or the position has reached the length.
    bool at_end() const override;
    int32_t channels() const override;
    int32_t bits_per_sample() const override;
    int32_t sample_rate() const override;
    // Average bytes per second x 8.
    int32_t bitrate() const override;

    // The parsed header.
    virtual const WavFormat& format() const;

protected:
    // Opens path and parses it with `format`; is_open() tells the outcome.
    WavReader(const std::u16string& path, std::unique_ptr<WavFormat> format);

    mutable std::recursive_mutex lock_;
    mutable platform::FileStream file_;
    // The parse succeeded and no read has failed since.
    bool valid_ = false;
    std::unique_ptr<WavFormat> format_;
};

}  // namespace audio
