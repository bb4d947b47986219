/*
 * Implements the links between ports and sinks: each side keeps a raw pointer to the other, and
 * destructors and connect() clear the partner's pointer only while it still points back.
 */
#include "audio/flow/data_flow.h"

namespace audio {

void DataSink::on_data(const Block&) {}

// Taking and releasing the lock first waits for a running on_data() to return.
DataSink::~DataSink() {
    { std::lock_guard<std::recursive_mutex> wait_for_holder(lock_); }
    if (upstream_ && upstream_->downstream_ == this) upstream_->downstream_ = nullptr;
}

OutputPort::~OutputPort() {
    if (downstream_ && downstream_->upstream_ == this) downstream_->upstream_ = nullptr;
}

void connect(OutputPort& port, DataSink* sink) {
    if (DataSink* old = port.downstream_) {
        std::lock_guard<std::recursive_mutex> guard(old->lock_);
        if (old->upstream_ == &port) old->upstream_ = nullptr;
        port.downstream_ = nullptr;
    }
    if (sink) {
        std::lock_guard<std::recursive_mutex> guard(sink->lock_);
        sink->upstream_ = &port;
        port.downstream_ = sink;
    }
}

void send(OutputPort& port, const Block& block) {
    DataSink* sink = port.downstream();
    if (!sink) return;
    std::lock_guard<std::recursive_mutex> guard(sink->lock());
    sink->on_data(block);
}

Block pull_upstream(DataSink& sink, int32_t n) {
    OutputPort* port = sink.upstream();
    // No sink lock is taken here; the pulling stage holds its own.
    return port ? port->pull(n) : Block{};
}

}  // namespace audio
