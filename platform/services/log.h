#pragma once
// The diagnostic log and the fatal error report.
//
// Logging is on while the DWORD "Log" under HKEY_CURRENT_USER\Software\YELK is
// non-zero; it is read again by every get_log(), and each switch from off to on
// starts a new, empty log file "\Temp\<executable name>.txt" (UTF-16LE with its
// byte-order mark). Statements are written like output streams:
//     get_log() << "FormMain::on_keydown " << key << "\n";
// Each insertion is written at once; there is no prefix, time stamp or level.
#include <concepts>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/services/file_stream.h"
#include "platform/services/key_code.h"

namespace platform {

// A sink for wide text.
class TextOutput {
public:
    virtual ~TextOutput() = default;
    // Appends the characters of [first, last), nothing else.
    virtual void write(const char16_t* first, const char16_t* last) = 0;
    virtual void flush() = 0;
};

class NullTextOutput : public TextOutput {
public:
    void write(const char16_t*, const char16_t*) override {}
    void flush() override {}
};

// Writes UTF-16LE to a file stream opened in the given mode (FileStream::MODE_*),
// starting an empty file with the byte-order mark FF FE. Does nothing when the
// file could not be opened.
class FileTextOutput : public TextOutput {
public:
    FileTextOutput(const std::u16string& path, int mode);
    void write(const char16_t* first, const char16_t* last) override;
    void flush() override;
    bool is_open() const { return stream_.is_open(); }
    // Closes the file; later writes do nothing.
    void close() { stream_.close(); }

private:
    FileStream stream_;
};

// The log's sink while logging is on: a fresh file, writes serialised by a lock.
class LogFile : public FileTextOutput {
public:
    explicit LogFile(const std::u16string& path);
    void write(const char16_t* first, const char16_t* last) override;
    void flush() override;
    // Closes the file under the lock (used when logging is switched off).
    void close();

private:
    std::recursive_mutex lock_;
};

// The log file's device path: "\Temp\" + the executable's name + ".txt".
std::u16string log_file_path();

// The current sink; see the top of this file. A replaced sink is closed but
// stays alive, so a statement another thread is still writing stays safe.
TextOutput& get_log();

TextOutput& operator<<(TextOutput& out, const char16_t* text);
TextOutput& operator<<(TextOutput& out, const std::u16string& text);
TextOutput& operator<<(TextOutput& out, std::u16string_view text);
// Narrow text is converted with the ANSI code page (host/core/text.h).
TextOutput& operator<<(TextOutput& out, const char* text);
TextOutput& operator<<(TextOutput& out, std::string_view text);
// "%f": six decimals, no exponent.
TextOutput& operator<<(TextOutput& out, double value);
// "true" or "false".
TextOutput& operator<<(TextOutput& out, bool value);
// The key's name; nothing for a code without a name.
TextOutput& operator<<(TextOutput& out, KeyCode key);

TextOutput& write_decimal(TextOutput& out, long long value);
TextOutput& write_decimal(TextOutput& out, unsigned long long value);

// Every integer type as a decimal number (like "%d"). Single characters are no
// numbers: inserting a char or char16_t does not compile, use a string.
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char8_t> &&
         !std::same_as<T, char16_t> && !std::same_as<T, char32_t> &&
         !std::same_as<T, wchar_t>) TextOutput&
operator<<(TextOutput& out, T value) {
    if constexpr (std::is_signed_v<T>) {
        return write_decimal(out, static_cast<long long>(value));
    } else {
        return write_decimal(out, static_cast<unsigned long long>(value));
    }
}
TextOutput& operator<<(TextOutput& out, char) = delete;
TextOutput& operator<<(TextOutput& out, char16_t) = delete;

// The exit code of a process ended by a fatal error report.
constexpr int kFatalErrorExitCode = 3;

// Writes the line "Gluck: " + message + " @ " + location to the log, flushes it
// and ends the process at once with kFatalErrorExitCode; no destructor runs.
[[noreturn]] void report_fatal_error(const std::u16string& location, const std::u16string& message);

}  // namespace platform
