#pragma once
// The sentences the save road and the phone offer show, put together from the
// language's texts: "%s" in a text takes the next value, "%d" a number. A
// text without enough "%s" gets the values it lacks after it, so a language
// file never loses what the user must read.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "app/marks/marks.h"
#include "app/ringtone/ringtone_folder_check.h"
#include "platform/phone/phone_target.h"

namespace skinner {
class Properties;
}  // namespace skinner

namespace app {

std::u16string fill_in(std::u16string_view text, std::initializer_list<std::u16string_view> values);

// "<folder> cannot be used: <reason>", the folder as the user writes it.
std::u16string folder_problem_text(skinner::Properties& properties,
                                   std::u16string_view device_folder, const FolderProblem& problem);
// "Saved Song_001.mp3 in ~/Music/Rings" for a ringtone's device path.
std::u16string saved_text(skinner::Properties& properties, std::u16string_view ringtone);
// "Could not send: <reason>", with the tool's own words after a refusal.
std::u16string send_failure_text(skinner::Properties& properties,
                                 const platform::SendResult& result);
// What became of a ringtone sent to several phones, as messages small enough
// for any screen: "Sent to <phone>, <phone>" for those that took it, then
// "Could not send to <phone>: <reason>" for each that did not, in the order given.
std::vector<std::u16string> send_outcome_texts(skinner::Properties& properties,
                                               const std::vector<std::u16string>& phones,
                                               const std::vector<platform::SendResult>& results);

// "Previous marks: 0:12.5–0:42.0" (one word, kept on one line), the marks to a tenth of a second.
std::u16string previous_marks_text(skinner::Properties& properties, const Marks& marks);

}  // namespace app
