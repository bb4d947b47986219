/*
 * Provides the log: a UTF-16LE file writer, a locked variant of it, and a process-wide sink that
 * get_log swaps when the registry switch changes. Every insertion operator turns its value into
 * wide text and ends in TextOutput::write, so a statement is a chain of separate writes, each
 * locked on its own. report_fatal_error uses the same get_log before it ends the process.
 */
#include "platform/services/log.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "host/core/text.h"
#include "host/fs/module.h"
#include "platform/services/registry.h"

namespace platform {

FileTextOutput::FileTextOutput(const std::u16string& path, int mode) : stream_(path, mode) {
    // Only a file that is empty after opening gets the byte-order mark, so a file opened for
    // appending keeps a single mark at its start.
    if (stream_.is_open() && stream_.size() == 0) stream_.write("\xFF\xFE", 2);
}

void FileTextOutput::write(const char16_t* first, const char16_t* last) {
    if (!stream_.is_open() || first == last) return;
    std::vector<unsigned char> bytes;
    // Each character becomes two bytes, low then high, so a range of 5 characters goes to the
    // stream as one 10-byte write.
    bytes.reserve(static_cast<size_t>(last - first) * 2);
    for (const char16_t* c = first; c != last; ++c) {
        bytes.push_back(static_cast<unsigned char>(*c & 0xFF));
        bytes.push_back(static_cast<unsigned char>(*c >> 8));
    }
    stream_.write(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void FileTextOutput::flush() {
    if (stream_.is_open()) stream_.flush();
}

LogFile::LogFile(const std::u16string& path) : FileTextOutput(path, FileStream::mode_create) {}

void LogFile::write(const char16_t* first, const char16_t* last) {
    // close takes the same lock, so a write either finishes before the file is closed or finds it
    // closed and does nothing.
    std::lock_guard guard(lock_);
    FileTextOutput::write(first, last);
}

void LogFile::flush() {
    std::lock_guard guard(lock_);
    FileTextOutput::flush();
}

void LogFile::close() {
    std::lock_guard guard(lock_);
    FileTextOutput::close();
}

std::u16string log_file_path() {
    // The same as expanding "%app_name%.txt", but without the process-wide names:
    // a fatal report raised while those are being computed still finds its log.
    const std::u16string full = host::module_file_name();
    const size_t cut = full.find_last_of(u"\\/");
    // Only the part after the last "\" or "/" is kept, e.g. "\Program Files\App\app.exe" gives
    // "/Temp/app.exe.txt".
    return u"/Temp/" + (cut == std::u16string::npos ? full : full.substr(cut + 1)) + u".txt";
}

namespace {

std::mutex sink_mutex;
TextOutput* sink = nullptr;
// Records which switch state the sink was made for, so get_log builds a new sink only when that
// state changes.
bool sink_on = false;
// Replaced sinks stay alive (and reachable) for the rest of the process.
std::vector<TextOutput*>* retired = new std::vector<TextOutput*>;

}  // namespace

TextOutput& get_log() {
    uint32_t value = 0;
    registry_read_dword(u"HKEY_CURRENT_USER\\Software\\YELK", u"Log", value);
    const bool on = value != 0;
    std::lock_guard guard(sink_mutex);
    // Usual case: the switch is unchanged and the current sink is returned.
    if (sink && on == sink_on) return *sink;
    // The old sink is closed but never freed: another thread may be inside it.
    if (auto* file = dynamic_cast<LogFile*>(sink)) file->close();
    if (sink) retired->push_back(sink);
    sink_on = on;
    // Turning logging on builds a new LogFile opened with mode_create; turning it off installs a
    // sink that discards everything.
    sink = on ? static_cast<TextOutput*>(new LogFile(log_file_path())) : new NullTextOutput;
    return *sink;
}

TextOutput& operator<<(TextOutput& out, std::u16string_view text) {
    out.write(text.data(), text.data() + text.size());
    return out;
}

TextOutput& operator<<(TextOutput& out, const char16_t* text) {
    return out << std::u16string_view(text ? text : u"");
}

TextOutput& operator<<(TextOutput& out, const std::u16string& text) {
    return out << std::u16string_view(text);
}

TextOutput& operator<<(TextOutput& out, std::string_view text) {
    return out << host::ansi_to_wide(text);
}

TextOutput& operator<<(TextOutput& out, const char* text) {
    return out << std::string_view(text ? text : "");
}

TextOutput& operator<<(TextOutput& out, double value) {
    char buffer[512];
    // "%f" never uses an exponent, but even the largest double prints 309 digits plus seven more
    // characters, well inside 512 bytes.
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return out << std::string_view(buffer);
}

TextOutput& operator<<(TextOutput& out, bool value) {
    return out << (value ? "true" : "false");
}

TextOutput& operator<<(TextOutput& out, KeyCode key) {
    return out << key_name(key);
}

TextOutput& write_decimal(TextOutput& out, long long value) {
    return out << std::string_view(std::to_string(value));
}

TextOutput& write_decimal(TextOutput& out, unsigned long long value) {
    return out << std::string_view(std::to_string(value));
}

void report_fatal_error(const std::u16string& location, const std::u16string& message) {
    TextOutput& log = get_log();
    log << "Gluck: " << message << " @ " << location << "\n";
    log.flush();
    // _exit skips destructors and exit handlers, which is why the log is flushed just before it.
    _exit(kFatalErrorExitCode);
}

}  // namespace platform
