/*
 * Assembles the user messages of the save road and the phone offer from translated texts, with
 * fill_in putting values in place of markers. Paths are split at the last backslash into folder
 * and name. Folders are shown through folder_for_user, and each failure kind maps to its own
 * language key.
 */
#include "app/main_form/ringtone_messages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/ringtone/folder_for_user.h"
#include "host/core/text.h"
#include "skin/properties/properties.h"

namespace app {
namespace {

// A path with no backslash has no folder here, so an empty view goes on to folder_for_user.
std::u16string_view folder_of(std::u16string_view path) {
    const size_t slash = path.find_last_of(u'\\');
    return slash == std::u16string_view::npos ? std::u16string_view() : path.substr(0, slash);
}

std::u16string_view name_of(std::u16string_view path) {
    const size_t slash = path.find_last_of(u'\\');
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

// "m:ss.t" with the language's decimal point.
std::u16string clock_text(double seconds, std::u16string_view point) {
    // Negative seconds count as 0, and the rest is rounded to whole tenths. 72.46 s gives 725:
    // minutes 725/600 = 1, seconds 725/10 % 60 = 12, tenth 725 % 10 = 5, so the text is "1:12" +
    // point + "5".
    const long tenths = std::lround(std::max(seconds, 0.0) * 10);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", tenths / 600, tenths / 10 % 60);
    return host::utf8_to_utf16(text) + std::u16string(point) +
           static_cast<char16_t>(u'0' + tenths % 10);
}

}  // namespace

std::u16string fill_in(std::u16string_view text,
                       std::initializer_list<std::u16string_view> values) {
    std::u16string out;
    const std::u16string_view* next = values.begin();
    // A marker is '%' followed by 's' or 'd', and it is replaced only while values remain. Once
    // the values run out, or for a '%' at the end or before any other character, the '%' is copied
    // as it is.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 1 < text.size() &&
            (text[i + 1] == u's' || text[i + 1] == u'd') && next != values.end()) {
            out += *next++;
            ++i;
        } else {
            out += text[i];
        }
    }
    // Values the text had no marker for follow it, each after a space: "Sent to %s" with {A, B}
    // gives "Sent to A B".
    for (; next != values.end(); ++next) out += u" " + std::u16string(*next);
    return out;
}

std::u16string folder_problem_text(skinner::Properties& properties,
                                   std::u16string_view device_folder,
                                   const FolderProblem& problem) {
    using Reason = FolderProblem::Reason;
    std::u16string reason;
    switch (problem.reason) {
        case Reason::not_a_folder:
            reason = properties.translate(u"Folder_not_a_folder");
            break;
        case Reason::no_permission:
            reason = properties.translate(u"Folder_no_permission");
            break;
        case Reason::read_only:
            reason = properties.translate(u"Folder_read_only");
            break;
        case Reason::disk_full:
            reason = properties.translate(u"Folder_disk_full");
            break;
        // none and other share the generic text, which carries the numeric error code in place of
        // a named reason.
        case Reason::none:
        case Reason::other:
            reason = fill_in(properties.translate(u"Folder_error"),
                             {host::utf8_to_utf16(std::to_string(problem.error))});
            break;
    }
    return fill_in(properties.translate(u"Folder_cannot_be_used"),
                   {folder_for_user(device_folder), reason});
}

std::u16string saved_text(skinner::Properties& properties, std::u16string_view ringtone) {
    return fill_in(properties.translate(u"Saved_in"),
                   {name_of(ringtone), folder_for_user(folder_of(ringtone))});
}

namespace {

// Why a sending failed, in the language's words (with the tool's own after a refusal).
std::u16string send_failure_reason(skinner::Properties& properties,
                                   const platform::SendResult& result) {
    using Failure = platform::SendResult::Failure;
    std::u16string reason;
    switch (result.failure) {
        case Failure::no_file:
            reason = properties.translate(u"Send_no_file");
            break;
        case Failure::no_program:
            reason = properties.translate(u"Send_no_program");
            break;
        case Failure::timed_out:
            reason = properties.translate(u"Send_timed_out");
            break;
        case Failure::exists:
            reason = properties.translate(u"Send_exists");
            break;
        case Failure::no_folder:
            reason = properties.translate(u"Send_no_folder");
            break;
        // none is treated as a refusal. The tool's detail, when it is not empty, is added in
        // parentheses after the translated words.
        case Failure::none:
        case Failure::refused:
            reason = properties.translate(u"Send_refused");
            if (!result.detail.empty()) reason += u" (" + host::utf8_to_utf16(result.detail) + u")";
            break;
    }
    return reason;
}

}  // namespace

std::u16string send_failure_text(skinner::Properties& properties,
                                 const platform::SendResult& result) {
    return fill_in(properties.translate(u"Could_not_send"),
                   {send_failure_reason(properties, result)});
}

std::vector<std::u16string> send_outcome_texts(skinner::Properties& properties,
                                               const std::vector<std::u16string>& phones,
                                               const std::vector<platform::SendResult>& results) {
    std::u16string sent;
    std::vector<std::u16string> failures;
    // Stops at the shorter of the two lists, so a name without a result, or a result without a
    // name, is dropped.
    for (std::size_t i = 0; i < phones.size() && i < results.size(); ++i) {
        if (results[i].ok()) {
            sent += (sent.empty() ? u"" : u", ") + phones[i];
        } else {
            failures.push_back(fill_in(properties.translate(u"Could_not_send_to"),
                                       {phones[i], send_failure_reason(properties, results[i])}));
        }
    }
    std::vector<std::u16string> texts;
    // All successes share one Sent_to line, joined by commas, ahead of the failures. Phones A, B,
    // C with results ok, failed, ok give "Sent to A, C", then the one line for B.
    if (!sent.empty()) texts.push_back(fill_in(properties.translate(u"Sent_to"), {sent}));
    texts.insert(texts.end(), failures.begin(), failures.end());
    return texts;
}

std::u16string previous_marks_text(skinner::Properties& properties, const Marks& marks) {
    // The decimal point is the language's own, or "." when the file lacks it. The two times are
    // joined by an en dash.
    const std::u16string point = properties.translate(u"txtDecimalPoint", u".");
    return properties.translate(u"Previous_marks") + u": " + clock_text(marks.start, point) +
           u"\u2013" + clock_text(marks.end, point);
}

}  // namespace app
