#pragma once
// The two roles of every audio stage and the three operations that join them.
//
// A chain runs from a producer (an OutputPort: a file reader, a decoder stage,
// a filter) to a consumer (a DataSink: a filter, the encoder, the file writer,
// the player). Data moves one of two ways, never both at once in one chain:
//   push: the head sends blocks down: send(port, block) -> sink.on_data(block);
//   pull: the tail asks upstream: pull_upstream(sink, n) -> port.pull(n).
//
// Locks. Every sink owns one recursive lock. send() holds the receiving sink's
// lock during on_data(), and a stage's pull() holds its own lock while it pulls
// upstream, so pushing takes the locks head first and pulling tail first. A
// chain may thus be driven by one worker thread while another thread (the user
// interface) queries the reader under the reader's own lock.
//
// Buffer lifetime. A block handed to on_data() or returned by pull() shares its
// bytes by reference count; a stage that keeps a block keeps a reference, one
// that does not simply lets it go. Nobody writes into a received block's bytes:
// a stage that changes data makes a new Buffer (or uses writable_data(), which
// copies shared storage first).
//
// Wiring. connect() is not thread-safe against a running chain: wire a chain
// before it runs and unwire it after. Destroying a sink or a port unhooks it
// from its partner, so a destroyed stage is never called through a stale link.
#include <cstdint>
#include <mutex>

#include "audio/flow/block.h"

namespace audio {

class OutputPort;

class DataSink {
public:
    DataSink() = default;
    DataSink(const DataSink&) = delete;
    DataSink& operator=(const DataSink&) = delete;

    // Receives one pushed block, called by send() under this sink's lock. The
    // base ignores it.
    virtual void on_data(const Block& block);
    // Waits for a holder of the lock to leave, then unhooks from its port.
    virtual ~DataSink();

    OutputPort* upstream() const { return upstream_; }
    std::recursive_mutex& lock() const { return lock_; }

private:
    friend void connect(OutputPort& port, DataSink* sink);
    friend class OutputPort;

    OutputPort* upstream_ = nullptr;
    mutable std::recursive_mutex lock_;
};

class OutputPort {
public:
    OutputPort() = default;
    OutputPort(const OutputPort&) = delete;
    OutputPort& operator=(const OutputPort&) = delete;

    virtual ~OutputPort();
    // The next block of at most n units: sample frames for PCM producers, whole
    // compressed blocks for the ADPCM and GSM readers; the MP3 reader ignores n
    // and returns one frame. An empty block means the producer has no more.
    virtual Block pull(int32_t n) = 0;

    DataSink* downstream() const { return downstream_; }

private:
    friend void connect(OutputPort& port, DataSink* sink);
    friend class DataSink;

    DataSink* downstream_ = nullptr;
};

// Joins port to sink (nullptr: just detaches the port). The port's former sink
// is detached under its lock; the new sink is attached under its lock. A sink
// that was connected to another port before is not detached from that port.
void connect(OutputPort& port, DataSink* sink);

// Hands block to the port's sink under the sink's lock; without a sink the
// block is dropped.
void send(OutputPort& port, const Block& block);

// The sink's upstream port's pull(n), or an empty block without one.
Block pull_upstream(DataSink& sink, int32_t n);

}  // namespace audio
