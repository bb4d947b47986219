#pragma once
// AudioSource: one opened audio file, ready to deliver PCM. It owns the file's
// reader and, for compressed formats, the decoder stage whose sink is wired to
// the reader's port. output() is where PCM comes out: the stage's port when
// there is one, otherwise the reader's own.
//
// Format names: "PCM", "ADPCM", "GSM", "Vorbis", "MPC", "mp3".
#include <memory>
#include <string>
#include <utility>

#include "audio/flow/audio_reader.h"
#include "audio/flow/decoder_stage.h"

namespace audio {

class AudioSource {
public:
    // Takes a concrete reader, which is an OutputPort and an AudioReader.
    template <class Reader>
    AudioSource(std::u16string format_name, std::u16string display_name,
                std::unique_ptr<Reader> reader, std::unique_ptr<DecoderStage> stage = nullptr)
        : AudioSource(std::move(format_name), std::move(display_name), reader.get(), reader.get(),
                      std::move(stage)) {
        reader.release();  // now owned as the AudioReader
    }

    // Deletes the decoder stage first, then the reader.
    virtual ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // The port that delivers PCM.
    virtual OutputPort* output();
    virtual AudioReader* reader();
    virtual const std::u16string& format_name() const;
    // The file name of the path (an MP3 source may show its title instead).
    virtual const std::u16string& display_name() const;
    // Makes decoder state anew after a seek where the format needs it; nothing here.
    virtual void reset();

protected:
    // Takes ownership of `reader`, whose port side is `reader_port`.
    AudioSource(std::u16string format_name, std::u16string display_name, OutputPort* reader_port,
                AudioReader* reader, std::unique_ptr<DecoderStage> stage);

    DecoderStage* stage() { return stage_.get(); }

private:
    std::u16string format_name_;
    std::u16string display_name_;
    OutputPort* reader_port_;
    std::unique_ptr<AudioReader> reader_;
    std::unique_ptr<DecoderStage> stage_;
};

// The text after the last '\' or '/' of a path.
std::u16string file_name_of(const std::u16string& path);

}  // namespace audio
