#pragma once
// AudioReader: what every file reader answers, whatever its format.
//
// Positions are in the reader's own units: bytes of the data for PCM WAV and
// MP3, sample frames for Vorbis and Musepack, compressed blocks for ADPCM and
// GSM. Every concrete reader is an OutputPort (its pull() produces the next
// block) and an AudioReader, in that order of bases.
//
// Threads: implementations take their own lock in every operation that reads
// or changes their state, so the user interface may ask for the position while
// a worker pumps. pump() sends through the reader's own port, so the sinks
// downstream run on the pumping thread.
#include <cstdint>

#include "audio/flow/open_failure.h"

namespace audio {

class AudioReader {
public:
    virtual ~AudioReader() = default;

    // The file was recognised and is readable.
    virtual bool is_open() const = 0;
    // When not open: why, as far as this reader can tell. A reader that does
    // not recognise the file at all says not_audio.
    virtual OpenFailure open_failure() const {
        return is_open() ? OpenFailure::none : OpenFailure::not_audio;
    }
    // No more data can be produced.
    virtual bool at_end() const = 0;
    virtual int32_t channels() const = 0;
    // Bits of the samples this reader's chain delivers: 16 for every decoded
    // format, 8 or 16 for PCM WAV.
    virtual int32_t bits_per_sample() const = 0;
    virtual int32_t sample_rate() const = 0;
    // Bits per second of the file's audio.
    virtual int32_t bitrate() const = 0;

    virtual int64_t units_from_seconds(double seconds) const = 0;
    virtual double seconds_from_units(int64_t units) const = 0;
    virtual double duration_seconds() const { return seconds_from_units(length()); }
    virtual double position_seconds() const { return seconds_from_units(position()); }
    virtual void seek_seconds(double seconds) { seek(units_from_seconds(seconds)); }

    virtual int64_t length() const = 0;
    virtual int64_t position() const = 0;
    virtual void seek(int64_t units) = 0;

    // Like pump(), for a duration.
    virtual bool pump_seconds(double seconds) = 0;
    // Produces and sends blocks until that many units have passed; false when
    // the data ran out (or failed) first.
    virtual bool pump(int64_t units) = 0;
};

}  // namespace audio
