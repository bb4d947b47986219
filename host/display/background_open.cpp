#include "host/display/background_open.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace host::detail {

BackgroundOpen::BackgroundOpen(std::unique_ptr<DisplayBackend> backend)
    : backend_(std::move(backend)) {}

BackgroundOpen::~BackgroundOpen() {
    if (thread_.joinable()) thread_.join();
}

bool BackgroundOpen::start_preparing() {
    if (thread_.joinable() || prepare_done_) return true;
    try {
        thread_ = std::thread([this] {
            prepared_ = backend_->prepare(reason_);
            prepare_done_ = true;
        });
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void BackgroundOpen::prepare_here() {
    if (thread_.joinable() || prepare_done_) return;
    prepared_ = backend_->prepare(reason_);
    prepare_done_ = true;
}

bool BackgroundOpen::open(Size screen, std::string&) {
    screen_ = screen;
    start_preparing();
    return true;
}

bool BackgroundOpen::finish(std::string& reason) {
    if (!finished_) {
        finished_ = true;
        if (thread_.joinable()) thread_.join();
        prepare_here();  // when it was not (no thread to spare)
        opened_ = prepared_ && backend_->open(screen_, reason_);
        if (opened_) {
            if (cursor_ && *cursor_ != SystemCursor::arrow) backend_->set_cursor(*cursor_);
            if (icon_size_ > 0) backend_->set_window_icon(icon_size_, icon_);
            icon_ = {};
            usable_ = true;
            if (wake_missed_.exchange(false)) backend_->wake();
        }
    }
    if (!opened_) reason = reason_;
    return opened_;
}

DisplayBackend* BackgroundOpen::ready() {
    std::string ignored;
    return finish(ignored) ? backend_.get() : nullptr;
}

Surface BackgroundOpen::frame_buffer(Size size) {
    DisplayBackend* backend = ready();
    return backend ? backend->frame_buffer(size) : Surface();
}

void BackgroundOpen::present(const Surface& screen, const Rect& area) {
    if (DisplayBackend* backend = ready()) backend->present(screen, area);
}

bool BackgroundOpen::wait_event(InputEvent& out, int timeout_ms) {
    if (DisplayBackend* backend = ready()) return backend->wait_event(out, timeout_ms);
    // No window: the program is told it was closed, and told again (not
    // faster than a few times a second, never to a mere look) until it ends.
    if (closed_told_) {
        if (timeout_ms == 0) return false;
        const int pause = timeout_ms < 0 ? 200 : std::min(timeout_ms, 200);
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    }
    closed_told_ = true;
    out = InputEvent{};
    out.kind = InputEvent::Kind::close;
    return true;
}

void BackgroundOpen::wake() {
    if (usable_) {
        backend_->wake();
        return;
    }
    wake_missed_ = true;
    // finish() may have made the window usable since the test above and
    // missed the word left here: whichever of the two sees it delivers it.
    if (usable_ && wake_missed_.exchange(false)) backend_->wake();
}

void BackgroundOpen::set_cursor(SystemCursor cursor) {
    if (finished_) {
        if (opened_) backend_->set_cursor(cursor);
        return;
    }
    cursor_ = cursor;
}

void BackgroundOpen::set_window_icon(int size, const std::vector<uint32_t>& argb) {
    if (finished_) {
        if (opened_) backend_->set_window_icon(size, argb);
        return;
    }
    icon_size_ = size;
    icon_ = argb;
}

void BackgroundOpen::screen_resized(Size size) {
    if (DisplayBackend* backend = ready()) backend->screen_resized(size);
}

bool BackgroundOpen::has_clipboard() const {
    // Waiting for the window changes nothing the caller can see.
    DisplayBackend* backend = const_cast<BackgroundOpen*>(this)->ready();
    return backend && backend->has_clipboard();
}

bool BackgroundOpen::set_clipboard_text(const std::string& utf8) {
    DisplayBackend* backend = ready();
    return backend && backend->set_clipboard_text(utf8);
}

std::optional<std::string> BackgroundOpen::clipboard_text() {
    DisplayBackend* backend = ready();
    return backend ? backend->clipboard_text() : std::nullopt;
}

}  // namespace host::detail
