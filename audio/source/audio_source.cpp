/*
 * Bundles a file's reader with an optional decoder stage: the constructor connects the stage
 * behind the reader's port, output() hands out the end of that chain, and the destructor tears it
 * down stage first.
 */
#include "audio/source/audio_source.h"

namespace audio {

AudioSource::AudioSource(std::u16string format_name, std::u16string display_name,
                         OutputPort* reader_port, AudioReader* reader,
                         std::unique_ptr<DecoderStage> stage)
    : format_name_(std::move(format_name)),
      display_name_(std::move(display_name)),
      reader_port_(reader_port),
      reader_(reader),
      stage_(std::move(stage)) {
    if (stage_) connect(*reader_port_, stage_.get());
}

AudioSource::~AudioSource() {
    stage_.reset();
    reader_.reset();
}

OutputPort* AudioSource::output() {
    return stage_ ? static_cast<OutputPort*>(stage_.get()) : reader_port_;
}

AudioReader* AudioSource::reader() {
    return reader_.get();
}

const std::u16string& AudioSource::format_name() const {
    return format_name_;
}

const std::u16string& AudioSource::display_name() const {
    return display_name_;
}

void AudioSource::reset() {}

std::u16string file_name_of(const std::u16string& path) {
    // Either separator counts: "d:\music/a.wav" gives "a.wav". A path without a separator comes
    // back whole, and one ending in a separator gives an empty name.
    const size_t slash = path.find_last_of(u"\\/");
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

}  // namespace audio
