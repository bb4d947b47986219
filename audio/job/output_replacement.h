#pragma once
// A ringtone made beside its destination: the job writes a temporary file in
// the destination's folder, and only a completed job's file is renamed over
// the destination. Until then an existing ringtone of that name is untouched;
// a cancelled or failed job loses only the temporary file.
#include <string>

namespace audio {

class OutputReplacement {
public:
    // Claims the temporary name; path() is empty when the folder refuses it.
    explicit OutputReplacement(std::u16string destination);
    // Deletes the temporary file unless it was committed.
    ~OutputReplacement();
    OutputReplacement(const OutputReplacement&) = delete;
    OutputReplacement& operator=(const OutputReplacement&) = delete;

    // The file the job writes.
    const std::u16string& path() const { return temporary_; }
    const std::u16string& destination() const { return destination_; }
    // Puts the finished file in place of the destination (flushed to storage,
    // then renamed over it); false, with the reason in `error` when given, and
    // the temporary file deleted when that fails. Only a regular file (or
    // none) is replaced.
    bool commit(std::string* error = nullptr);
    void discard();

private:
    std::u16string destination_;
    std::u16string temporary_;
    bool done_ = false;
};

}  // namespace audio
