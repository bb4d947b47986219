#pragma once
// FileWriterMp3: the end of the conversion chain. Writes the bytes of every
// block it receives (the count in the block's `channels` field) to a file,
// grouped into 4096-byte writes; a block larger than that is written as it is.
//
// The first failed write (a full disk, say) is logged and ends all writing.
// A new file (not appending) that ends up empty, or whose writing failed, is
// deleted when the writer goes, so a half-written file never passes for a
// finished one. A file opened for appending is never deleted.
//
// Threads: driven by the conversion worker, under this writer's lock.
#include <cstdint>
#include <string>
#include <vector>

#include "audio/flow/data_flow.h"
#include "platform/services/file_stream.h"

namespace audio {

class FileWriterMp3 : public DataSink {
public:
    // Opens the file: created anew (or emptied), or with `append` opened (or
    // created) and written at its end.
    FileWriterMp3(const std::u16string& path, bool append);
    // Writes what is still buffered, then deletes the file as said above.
    ~FileWriterMp3() override;

    // No write has failed and the file is open.
    bool is_ok() const;
    void on_data(const Block& block) override;
    // Writes what is buffered now, so the owner learns whether the whole file
    // reached the disk before it lets the writer go; the result is is_ok().
    bool finish();
    // The file's length when it was opened plus every byte received since.
    uint64_t written() const;
    // After finish(), on a new file: writes `bytes` over the file's first
    // bytes (the space an Info frame was sent for). The result is is_ok().
    bool write_head(const std::vector<uint8_t>& bytes);
    // The file is deleted when the writer goes, whatever it holds (a file
    // with an Info frame but no audio is no ringtone).
    void abandon();

private:
    // Writes n bytes; on a short write logs `where` with the error and clears ok_.
    void write_out(const uint8_t* bytes, uint32_t n, const char* where);

    platform::FileStream file_;
    std::u16string path_;
    bool append_;
    bool ok_ = true;
    uint64_t written_ = 0;
    uint32_t buffered_ = 0;
    uint8_t buffer_[4096];
};

}  // namespace audio
