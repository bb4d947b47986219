/*
 * Turns a finished tool run into a SendResult. tool_result maps the process outcome to a failure
 * kind and, for a refusal, takes its detail from last_line over standard error, then standard
 * output, then the exit code. last_line keeps the last non-blank line, turns control bytes into
 * spaces, trims it and caps its length.
 */
#include "platform/phone/tool_result.h"

namespace platform {

namespace {

// Bytes of detail kept before the ellipsis is added.
constexpr std::size_t kMaxDetail = 200;

bool blank(std::string_view line) {
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

}  // namespace

std::string last_line(std::string_view output) {
    std::string_view line;
    // Every non-blank line overwrites the remembered one, so a trailing newline or blank tail
    // still yields the last line with text; a lone '\r' counts as blank, so CRLF endings do not
    // hide it.
    while (!output.empty()) {
        const std::size_t newline = output.find('\n');
        const std::string_view candidate = output.substr(0, newline);
        if (!blank(candidate)) line = candidate;
        if (newline == std::string_view::npos) break;
        output.remove_prefix(newline + 1);
    }
    std::string clean;
    for (char c : line) {
        // Tabs and the '\r' of a CRLF ending become spaces here and are trimmed just below.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
        clean += c;
    }
    const std::size_t first = clean.find_first_not_of(' ');
    clean.erase(0, first == std::string::npos ? clean.size() : first);
    while (!clean.empty() && clean.back() == ' ') clean.pop_back();
    if (clean.size() > kMaxDetail) {
        clean.resize(kMaxDetail);
        // Never end inside a UTF-8 sequence.
        while (!clean.empty() && (static_cast<unsigned char>(clean.back()) & 0xC0) == 0x80)
            clean.pop_back();
        // Then it drops their lead byte, so a multibyte character that reaches the cut is removed
        // whole before "..." is added.
        if (!clean.empty() && (static_cast<unsigned char>(clean.back()) & 0x80)) clean.pop_back();
        clean += "...";
    }
    return clean;
}

SendResult tool_result(const host::ProcessResult& run) {
    using Outcome = host::ProcessResult::Outcome;
    SendResult result;
    switch (run.outcome) {
        case Outcome::exited:
            // Exit code 0: the default-constructed result is returned unchanged, with no detail.
            if (run.exit_code == 0) return result;
            result.failure = SendResult::Failure::refused;
            result.detail = last_line(run.err);
            if (result.detail.empty()) result.detail = last_line(run.out);
            // With both outputs blank, the detail reads like "exit code 3".
            if (result.detail.empty()) result.detail = "exit code " + std::to_string(run.exit_code);
            return result;
        case Outcome::not_found:
            result.failure = SendResult::Failure::no_program;
            return result;
        case Outcome::timed_out:
            result.failure = SendResult::Failure::timed_out;
            return result;
        // Both count as refusals with only standard error as detail, which may be empty.
        case Outcome::not_started:
        case Outcome::killed:
            result.failure = SendResult::Failure::refused;
            result.detail = last_line(run.err);
            return result;
    }
    // Reached only for an outcome value outside the enumerators.
    return result;
}

}  // namespace platform
