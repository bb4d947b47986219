#pragma once
// The hook through which a display backend feeds a thread's queue: while that
// thread waits for a message it waits inside the source, which turns the
// backend's input (pointer, keys, exposure) into posted messages and
// invalidated areas with the calls of message_queue.h and window.h.
namespace host {

class InputSource {
public:
    virtual ~InputSource() = default;
    // Called on the owning thread without any host lock held: hands pending
    // input to the queues, waiting up to timeout_ms (-1: no limit, 0: do not
    // wait) for input or a wake().
    virtual void wait_input(int timeout_ms) = 0;
    // Called from any thread when the owner's queue got something. Must be
    // sticky: a wake() that comes before wait_input makes that wait return at once.
    virtual void wake() = 0;
};

// Installs (or with null removes) the source of the calling thread. The
// source must outlive its installation.
void set_input_source(InputSource* source);
InputSource* get_input_source();

}  // namespace host
