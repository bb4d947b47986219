#pragma once
// A mutex that works between processes, named by a text: an flock on a lock
// file "tunelathe-<name>.lock" in the folder where the device's processes meet
// (host/window/meeting_folder.h). The lock goes with its holder, even
// when the process dies. Within one process the same name is one recursive lock too, so
// two handles on different threads exclude each other as well.
#include <memory>
#include <string>
#include <string_view>

namespace host {

class NamedMutex {
public:
    // Opens (creating when needed) the mutex; is_valid() says whether that worked.
    explicit NamedMutex(std::u16string_view name);
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    bool is_valid() const;
    // Waits to own it (timeout_ms -1: no limit); true once owned.
    bool lock(int timeout_ms = -1);
    void unlock();

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    int depth_ = 0;  // how often this handle owns it
};

}  // namespace host
