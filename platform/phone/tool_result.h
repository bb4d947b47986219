#pragma once
// What a desktop tool's run means for a sending: success, or the failure with
// the tool's own last words (the last line it wrote to standard error, else
// to standard output), cleaned of control characters and cut to a length a
// message box can show.
#include <string>
#include <string_view>

#include "host/process/run_process.h"
#include "platform/phone/phone_target.h"

namespace platform {

SendResult tool_result(const host::ProcessResult& run);
// The last non-blank line of a tool's output, made safe to show.
std::string last_line(std::string_view output);

}  // namespace platform
