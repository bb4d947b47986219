// The MP3 stream finder with its frame scan and bitrate estimate, and the
// ID3v1 reader, on arbitrary files; every frame found goes through the decoder.
#include <cstddef>
#include <cstdint>

#include "audio/mp3/decoder_mp3.h"
#include "audio/mp3/file_reader_mp3.h"
#include "audio/mp3/id3v1_tag.h"
#include "fuzz/audio_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string path = fuzz_input_file(data, size);
    Id3v1Tag tag;
    tag.parse(data, size);
    tag.read(path);

    FileReaderMP3 reader(path);
    DecoderMP3 decoder;
    connect(reader, &decoder);
    if (!reader.is_open()) return 0;
    reader.bitrate();
    drain(decoder, 1152);
    reader.seek(reader.length() / 3);
    decoder.reset();
    drain(decoder, 1152);
    return 0;
}
