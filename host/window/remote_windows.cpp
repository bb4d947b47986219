/*
 * Lets other processes of the same user reach this process's top-level windows, and reaches
 * theirs, through one Unix stream socket per process in the meeting folder, named after its pid.
 * start_listening binds this process's socket once and leaves a detached thread that accepts one
 * connection at a time and answers one request on it. list, send and set_foreground open a new
 * connection for each request. Each exchange is a request number, fixed-size fields and
 * length-prefixed UTF-8 texts, moved whole by Connection. Windows found by list are kept in a
 * locked table under handles with the high bit set, which info and find look up.
 */
#include "host/window/remote_windows.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "host/core/environment.h"
#include "host/core/text.h"
#include "host/window/meeting_folder.h"
#include "host/window/message_queue.h"
#include "host/window/window.h"
#include "host/window/window_system.h"

namespace host::remote {
namespace {

namespace fs = std::filesystem;

// The first field of every connection; answer drops any other number without replying, so the
// asking side reads end of stream and gets 0.
enum Request : uint32_t { request_list = 1, request_send = 2, request_foreground = 3 };
// Longest UTF-8 text get_text accepts, in bytes; a longer length prefix fails the connection
// before anything is allocated.
constexpr uint32_t kMaxText = 4096;
// Largest WM_COPYDATA payload answer accepts (1 MiB); a larger request is dropped without reading
// the payload or replying.
constexpr uint32_t kMaxData = 1u << 20;

// One window of another process as the last listing gave it: that process's id, its handle there,
// and its class name and title.
struct Remote {
    pid_t pid;
    uint32_t hwnd;  // the handle in its own process
    Info info;
};

// Guards remotes and next_remote, which list changes while other threads read them through info
// and find.
std::mutex table_lock;
std::map<uint32_t, Remote> remotes;  // by our handle
// Starts with the high bit set so is_remote recognizes every handle given out; entries are never
// erased, so no handle is handed out twice.
uint32_t next_remote = 0x80000001u;

// Empty when there is no meeting folder, which every caller takes to mean no socket. For pid 4242
// the name is the prefix, "4242" and ".win".
fs::path socket_path(pid_t pid) {
    const fs::path folder = meeting_folder();
    return folder.empty() ? fs::path() : folder / ("tunelathe-" + std::to_string(pid) + ".win");
}

// Only a process of the same user is a copy of ours: another user's socket
// (or client) could pass itself off as one.
bool same_user(int fd) {
    // SO_PEERCRED gives the peer's credentials; a failing getsockopt counts as another user.
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

// ---- a connection with whole reads and writes

class Connection {
public:
    // Owns fd and closes it on destruction; copying is deleted so only one object closes it.
    explicit Connection(int fd) : fd_(fd) {}
    ~Connection() {
        if (fd_ >= 0) ::close(fd_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    // Once any read or write fails, ok_ stays false and later puts and gets do nothing, so a run
    // of calls needs one check at the end.
    bool ok() const { return fd_ >= 0 && ok_; }

    void put(const void* data, size_t n) {
        const auto* p = static_cast<const char*>(data);
        while (ok() && n > 0) {
            // MSG_NOSIGNAL makes a write to a closed peer fail with an error instead of raising
            // SIGPIPE.
            ssize_t w = ::send(fd_, p, n, MSG_NOSIGNAL);
            if (w < 0 && errno == EINTR) continue;
            // A partial send advances and loops; anything but an interrupted call that writes
            // nothing ends the connection.
            if (w <= 0)
                ok_ = false;
            else
                p += w, n -= static_cast<size_t>(w);
        }
    }
    void get(void* data, size_t n) {
        auto* p = static_cast<char*>(data);
        while (ok() && n > 0) {
            ssize_t r = ::recv(fd_, p, n, 0);
            if (r < 0 && errno == EINTR) continue;
            // recv returning 0 means the peer closed, so a truncated message leaves ok() false.
            if (r <= 0)
                ok_ = false;
            else
                p += r, n -= static_cast<size_t>(r);
        }
    }
    // Writes the value's raw bytes in this machine's layout; both ends go through these same
    // functions, so sizes and field order match only while they change together.
    template <typename T>
    void put(T value) {
        put(&value, sizeof value);
    }
    // Returns T{} (zero) when the connection had already failed or fails during the read.
    template <typename T>
    T get() {
        T value{};
        get(&value, sizeof value);
        return value;
    }
    // A uint32 byte count of the UTF-8 form, then the bytes; for example u"héllo" goes out as 6
    // and six bytes.
    void put_text(const std::u16string& text) {
        const std::string utf8 = utf16_to_utf8(text);
        put(static_cast<uint32_t>(utf8.size()));
        put(utf8.data(), utf8.size());
    }
    // Empty text when the prefix exceeds kMaxText or any read fails; the connection then stays
    // failed.
    std::u16string get_text() {
        const auto n = get<uint32_t>();
        if (n > kMaxText) ok_ = false;
        if (!ok()) return {};
        std::string utf8(n, '\0');
        get(utf8.data(), n);
        return utf8_to_utf16(utf8);
    }

private:
    int fd_;
    bool ok_ = true;
};

// Returns a connected descriptor or -1; errno is then ECONNREFUSED when nobody listens at the
// path, which list relies on, or EPERM when the peer runs as another user.
int connect_to(const fs::path& path) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path needs room for the terminator that strcpy writes, hence >= rather than >.
    if (path.string().size() >= sizeof address.sun_path) {
        ::close(fd);
        return -1;
    }
    std::strcpy(address.sun_path, path.c_str());
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    if (!same_user(fd)) {
        ::close(fd);
        errno = EPERM;
        return -1;
    }
    return fd;
}

// ---- answering

// Messages whose parameters point to memory: from another process such a number
// points nowhere here, so they are refused rather than dereferenced.
bool carries_pointer(uint32_t message) {
    switch (message) {
        case WM_CREATE:
        case WM_SETTEXT:
        case WM_GETTEXT:
        case WM_SETTINGCHANGE:
        case WM_WINDOWPOSCHANGED:
        case WM_NOTIFY:
            return true;
        default:
            return false;
    }
}

// Reads one request and writes its answer; a malformed or refused request returns without writing,
// and the caller's read of the answer fails to 0.
void answer(Connection& c) {
    switch (c.get<uint32_t>()) {
        case request_list: {
            std::vector<Hwnd> windows;
            enum_process_windows([&](Hwnd h) {
                windows.push_back(h);
                return true;
            });
            // Answer layout: a count, then for each window its handle as 32 bits, its class name
            // and its title.
            c.put(static_cast<uint32_t>(windows.size()));
            for (Hwnd h : windows) {
                c.put(static_cast<uint32_t>(h));
                c.put_text(get_class_name(h));
                c.put_text(get_window_text(h));
            }
            break;
        }
        case request_send: {
            const auto hwnd = static_cast<Hwnd>(c.get<uint32_t>());
            const auto message = c.get<uint32_t>();
            const auto wparam = c.get<uint64_t>();
            const auto lparam = c.get<int64_t>();
            // data_type and bytes are read only for WM_COPYDATA, matching what send writes.
            uint64_t data_type = 0;
            std::string bytes;
            if (message == WM_COPYDATA) {
                data_type = c.get<uint64_t>();
                const auto size = c.get<uint32_t>();
                if (size > kMaxData) return;
                bytes.resize(size);
                c.get(bytes.data(), bytes.size());
            }
            // A handle with the high bit set is this process's name for yet another process's
            // window, so it is not answered here; children are refused as only top-level windows
            // are listed.
            if (!c.ok() || is_remote(hwnd) || !is_null(get_parent(hwnd)) ||
                carries_pointer(message))
                return;
            // Waits until the window's own thread has handled it, as a send does.
            c.put(static_cast<int64_t>(
                message == WM_COPYDATA
                    ? deliver_copy_data(hwnd, static_cast<WParam>(wparam), data_type, bytes)
                    : send_message(hwnd, message, static_cast<WParam>(wparam), lparam)));
            break;
        }
        case request_foreground: {
            const auto hwnd = static_cast<Hwnd>(c.get<uint32_t>());
            // Answers 1 or 0 as int64, the same width send's answer uses.
            c.put(static_cast<int64_t>(c.ok() && !is_remote(hwnd) && set_foreground_window(hwnd)));
            break;
        }
        default:
            break;
    }
}

// Accepts until an accept error other than an interrupt or an aborted connection ends the thread.
void listen_forever(int server) {
    for (;;) {
        int fd = accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;
        }
        if (!same_user(fd)) {
            ::close(fd);
            continue;
        }
        // Answers one at a time: a send may wait for the user-interface thread.
        Connection c(fd);
        answer(c);
    }
}

// Makes start_listening bind one socket and start one thread per process, however many windows are
// created.
std::once_flag listening;

// Registered with atexit so later listings do not find the socket of a process that has ended.
void remove_own_socket() {
    ::unlink(socket_path(getpid()).c_str());
}

}  // namespace

// send_message waits for the answer, so text and copy outlive every use the window procedure can
// make of them.
LResult deliver_copy_data(Hwnd hwnd, WParam wparam, uint64_t data_type, std::string_view bytes) {
    if (data_type != 0) return 0;  // only texts are taken from another process
    // Whole UTF-16 units only, in an aligned buffer with a terminator beyond
    // them, so a reader that looks for the end stops inside it.
    std::u16string text(bytes.size() / 2, u'\0');
    if (!text.empty()) std::memcpy(text.data(), bytes.data(), text.size() * 2);
    CopyData copy;
    copy.data_type = 0;
    copy.size = static_cast<uint32_t>(text.size() * 2);
    copy.data = text.c_str();
    return send_message(hwnd, WM_COPYDATA, wparam, reinterpret_cast<LParam>(&copy));
}

void start_listening() {
    std::call_once(listening, [] {
        const fs::path path = socket_path(getpid());
        if (path.empty()) return;  // no safe folder: other copies cannot find this one
        int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (server < 0) return;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // A path too long for sun_path leaves this process without a socket, and other processes
        // cannot find it.
        if (path.string().size() >= sizeof address.sun_path) return void(::close(server));
        std::strcpy(address.sun_path, path.c_str());
        ::unlink(path.c_str());
        if (bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(server, 8) != 0)
            return void(::close(server));
        std::atexit(remove_own_socket);
        // The detached thread keeps the listening descriptor for the rest of the process's life.
        std::thread(listen_forever, server).detach();
    });
}

// Returns the windows of every process that answers, in folder order, mapped to handles of this
// process; processes that cannot be reached are skipped.
std::vector<Hwnd> list() {
    std::vector<Hwnd> result;
    std::error_code ec;
    const std::string prefix = "tunelathe-", suffix = ".win";
    const fs::path folder = meeting_folder();
    if (folder.empty()) return result;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Keeps only names with the prefix, the suffix and at least one character between them.
        if (name.rfind(prefix, 0) != 0 || name.size() <= prefix.size() + suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        // atol stops at the first non-digit, so "12.win" after the prefix gives 12; text that is
        // not a number gives 0 and is skipped.
        const pid_t pid = static_cast<pid_t>(std::atol(name.c_str() + prefix.size()));
        if (pid <= 0 || pid == getpid()) continue;
        const int fd = connect_to(it->path());
        if (fd < 0) {
            // ECONNREFUSED means a socket file nobody listens on; EPERM (another user) is left
            // alone. Clearing ec keeps a failed removal from ending the scan.
            if (errno == ECONNREFUSED) fs::remove(it->path(), ec);  // left by a process that died
            ec.clear();
            continue;
        }
        Connection c(fd);
        c.put(static_cast<uint32_t>(request_list));
        const auto count = c.get<uint32_t>();
        // The 10000 cap bounds the work whatever count another process announces.
        for (uint32_t i = 0; c.ok() && i < count && i < 10000; ++i) {
            Remote r{pid, c.get<uint32_t>(), {}};
            r.info.class_name = c.get_text();
            r.info.title = c.get_text();
            if (!c.ok()) break;
            std::lock_guard guard(table_lock);
            uint32_t mine = 0;
            // A window already known by process and handle keeps its handle and gets the new class
            // name and title, so repeated listings hand out the same handles.
            for (auto& [handle, known] : remotes)
                if (known.pid == pid && known.hwnd == r.hwnd) mine = handle, known.info = r.info;
            if (!mine) remotes.emplace(mine = next_remote++, r);
            result.push_back(static_cast<Hwnd>(mine));
        }
    }
    return result;
}

// A copy of what the last listing said; nullopt for handles never listed.
std::optional<Info> info(Hwnd hwnd) {
    std::lock_guard guard(table_lock);
    auto it = remotes.find(static_cast<uint32_t>(hwnd));
    if (it == remotes.end()) return std::nullopt;
    return it->second.info;
}

namespace {

// Returns a copy so the lock is not held during the network exchange.
std::optional<Remote> find(Hwnd hwnd) {
    std::lock_guard guard(table_lock);
    auto it = remotes.find(static_cast<uint32_t>(hwnd));
    if (it == remotes.end()) return std::nullopt;
    return it->second;
}

}  // namespace

// Writes the fields in exactly the order answer reads them; one new connection per call.
LResult send(Hwnd hwnd, uint32_t message, WParam wparam, LParam lparam) {
    const auto r = find(hwnd);
    if (!r) return 0;
    const int fd = connect_to(socket_path(r->pid));
    if (fd < 0) return 0;
    Connection c(fd);
    c.put(static_cast<uint32_t>(request_send));
    c.put(r->hwnd);
    c.put(message);
    c.put(static_cast<uint64_t>(wparam));
    // For WM_COPYDATA lparam is a local pointer, so 0 travels in its place and the bytes follow.
    c.put(static_cast<int64_t>(message == WM_COPYDATA ? 0 : lparam));
    if (message == WM_COPYDATA) {
        const auto* copy = reinterpret_cast<const CopyData*>(lparam);
        // A null record or null data sends no bytes, which the receiver delivers as an empty text;
        // a non-zero data type is answered with 0 there.
        const uint32_t size = copy && copy->data ? copy->size : 0;
        c.put(static_cast<uint64_t>(copy ? copy->data_type : 0));
        c.put(size);
        if (size) c.put(copy->data, size);
    }
    const auto result = c.get<int64_t>();
    // 0 when any step failed, including a refusal, where the receiver closes without answering.
    return c.ok() ? static_cast<LResult>(result) : 0;
}

bool set_foreground(Hwnd hwnd) {
    const auto r = find(hwnd);
    if (!r) return false;
    const int fd = connect_to(socket_path(r->pid));
    if (fd < 0) return false;
    Connection c(fd);
    c.put(static_cast<uint32_t>(request_foreground));
    c.put(r->hwnd);
    const auto result = c.get<int64_t>();
    // True only when the other process reported that the window came to the front.
    return c.ok() && result != 0;
}

}  // namespace host::remote
