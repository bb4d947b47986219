#pragma once
// Buffer: a reference-counted view of heap bytes, the currency of the audio
// chain and of anything else that passes byte runs between threads.
//
// A view holds exactly one reference to a shared storage record and covers a
// window (offset, length) of it. Copying a view shares the storage; the bytes
// are freed with the record when the last view goes. Reference counts change
// atomically, so views may be handed to other threads. Writing is
// copy-on-write: writable_data() gives the view private storage first when
// another view shares it. Only the single owner of a view writes through it.
#include <cstddef>
#include <cstdint>

namespace audio {

class Buffer {
public:
    // Empty: no storage, length 0.
    Buffer() = default;
    // n uninitialised bytes.
    explicit Buffer(size_t n);
    // A copy of n given bytes.
    Buffer(const void* bytes, size_t n);

    Buffer(const Buffer& other);
    Buffer(Buffer&& other) noexcept;
    // Takes a reference to the other storage first, then releases its own, so
    // assigning a view to itself (or to a slice of itself) is safe.
    Buffer& operator=(const Buffer& other);
    Buffer& operator=(Buffer&& other) noexcept;
    ~Buffer();

    // A view of the same storage starting offset bytes after this view's start.
    // Offset and length are cut to this view, so a slice never reaches outside it.
    Buffer slice(size_t offset, size_t length) const;

    const uint8_t* data() const;
    size_t length() const { return length_; }
    bool empty() const { return length_ == 0; }

    // The view's first byte, for writing. Shared storage is first copied into a
    // fresh record of just the view's bytes.
    uint8_t* writable_data();
    // Sets every byte of the view.
    void fill(uint8_t value);
    // Copies min(other length, length - position) bytes of other to position;
    // returns the count (0 when position lies at or past the end).
    size_t write_at(size_t position, const Buffer& other);

    // How many views share the storage (0 without storage); for tests and asserts.
    int32_t use_count() const;

private:
    struct Storage;
    void release();

    Storage* storage_ = nullptr;
    size_t offset_ = 0;
    size_t length_ = 0;
};

}  // namespace audio
