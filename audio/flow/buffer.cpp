/*
 * Implements Buffer's shared storage: one malloc'd record holds an atomic count followed by the
 * bytes, and each view adds an offset and length into it. Copies raise the count, moves take the
 * pointer, and release() drops one reference, destroying the record with the last. Writes go
 * through writable_data(), which gives a shared view a private copy first.
 */
#include "audio/flow/buffer.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace audio {

// One allocation per record: the header, then the bytes at a 16-byte boundary
// so that 16-bit and 32-bit sample views are aligned.
struct alignas(16) Buffer::Storage {
    // Starts at 1 for the view that creates the record.
    std::atomic<int32_t> references{1};
    size_t capacity = 0;

    // The bytes follow the header directly; alignas(16) makes the header's size a multiple of 16,
    // so the bytes start 16 bytes apart from it.
    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(this + 1); }

    static Storage* create(size_t capacity) {
        void* memory = std::malloc(sizeof(Storage) + capacity);
        if (!memory) throw std::bad_alloc();
        Storage* storage = new (memory) Storage;
        storage->capacity = capacity;
        return storage;
    }
    static void destroy(Storage* storage) {
        storage->~Storage();
        std::free(storage);
    }
};

Buffer::Buffer(size_t n) {
    // Zero bytes give an empty view with no record, so data() is then null.
    if (n == 0) return;
    storage_ = Storage::create(n);
    length_ = n;
}

Buffer::Buffer(const void* bytes, size_t n) : Buffer(n) {
    if (n) std::memcpy(storage_->bytes(), bytes, n);
}

Buffer::Buffer(const Buffer& other)
    : storage_(other.storage_), offset_(other.offset_), length_(other.length_) {
    // Relaxed is enough: the source view already holds a reference, so the record stays alive.
    if (storage_) storage_->references.fetch_add(1, std::memory_order_relaxed);
}

Buffer::Buffer(Buffer&& other) noexcept
    : storage_(other.storage_), offset_(other.offset_), length_(other.length_) {
    other.storage_ = nullptr;
    other.offset_ = other.length_ = 0;
}

Buffer& Buffer::operator=(const Buffer& other) {
    if (other.storage_) other.storage_->references.fetch_add(1, std::memory_order_relaxed);
    Storage* taken = other.storage_;
    size_t offset = other.offset_;
    size_t length = other.length_;
    release();
    storage_ = taken;
    offset_ = offset;
    length_ = length;
    return *this;
}

Buffer& Buffer::operator=(Buffer&& other) noexcept {
    if (this == &other) return *this;
    release();
    storage_ = other.storage_;
    offset_ = other.offset_;
    length_ = other.length_;
    other.storage_ = nullptr;
    other.offset_ = other.length_ = 0;
    return *this;
}

Buffer::~Buffer() {
    release();
}

void Buffer::release() {
    // acq_rel makes other views' earlier writes visible to the thread that frees the record.
    if (storage_ && storage_->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        Storage::destroy(storage_);
    }
    storage_ = nullptr;
    offset_ = length_ = 0;
}

Buffer Buffer::slice(size_t offset, size_t length) const {
    Buffer view(*this);
    // Example: a 10-byte view sliced at 8 for 5 gives length 2; an offset of 12 is cut to 10,
    // giving length 0.
    offset = std::min(offset, length_);
    view.offset_ = offset_ + offset;
    view.length_ = std::min(length, length_ - offset);
    return view;
}

const uint8_t* Buffer::data() const {
    return storage_ ? storage_->bytes() + offset_ : nullptr;
}

uint8_t* Buffer::writable_data() {
    if (!storage_) return nullptr;
    if (storage_->references.load(std::memory_order_acquire) != 1) {
        Buffer copy(data(), length_);
        *this = std::move(copy);
        // A zero-length view copies into no record, so it gets null here.
        if (!storage_) return nullptr;
    }
    return storage_->bytes() + offset_;
}

void Buffer::fill(uint8_t value) {
    if (length_) std::memset(writable_data(), value, length_);
}

size_t Buffer::write_at(size_t position, const Buffer& other) {
    if (position >= length_) return 0;
    size_t count = std::min(other.length(), length_ - position);
    if (count) std::memmove(writable_data() + position, other.data(), count);
    return count;
}

int32_t Buffer::use_count() const {
    return storage_ ? storage_->references.load(std::memory_order_relaxed) : 0;
}

}  // namespace audio
