/*
 * Makes a ringtone for the save workflow in three steps. It claims a hidden temporary name beside
 * the destination, runs the conversion job into it while serving window messages, and renames the
 * result over the destination only after the job completed. Each failure after the claim deletes
 * the temporary file, so no half-written file stays behind.
 */
#include "app/ringtone/ringtone_conversion.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "app/startup/wait_cursor.h"
#include "audio/job/conversion_job.h"
#include "audio/job/ringtone_name.h"
#include "host/core/text.h"
#include "host/fs/device_path.h"
#include "host/window/message_queue.h"
#include "platform/file_system.h"
#include "platform/log.h"

namespace app {

namespace {

bool claim_temporary(const std::u16string& destination, std::u16string& claimed) {
    // The base joins a leading dot, the destination's file name and the process id, so two running
    // copies never try the same base.
    const std::u16string base = u"." + file_name_part(destination) + u".part-" +
                                host::utf8_to_utf16(std::to_string(getpid()));
    return claim_ringtone_path(folder_part(destination), base, u"tmp", claimed) == Claim::claimed;
}

// Serves the thread's windows until the job has ended.
void wait_serving_windows(const ConversionJob& job) {
    // Checks the outcome, drains every pending message, then blocks in wait_message(20) before
    // checking again, so the loop does not spin.
    while (job.outcome() == JobOutcome::running) {
        host::Message message;
        while (host::peek_message(message, host::kNoWindow, 0, 0, host::PM_REMOVE)) {
            host::dispatch_message(message);
        }
        host::wait_message(20);
    }
}

}  // namespace

ConversionResult convert_fragment(const std::u16string& source, const std::u16string& destination,
                                  int64_t start, int64_t end) {
    std::u16string temporary;
    if (!claim_temporary(destination, temporary)) return ConversionResult::failed;
    ConversionJob job(source, temporary, start, end);
    // A job that refuses to start still leaves the claimed file, so that file is removed. Only a
    // lack of room is reported separately; any other refusal is a plain failure.
    const JobFailure refusal = job.cannot_start();
    if (refusal != JobFailure::none) {
        delete_file(temporary);
        return refusal == JobFailure::no_room ? ConversionResult::no_room
                                              : ConversionResult::failed;
    }
    {
        // The wait cursor lives only for this block. wait_for_end joins the worker once the
        // outcome has left running, so the outcome read afterwards is final.
        WaitCursor wait;
        job.start();
        wait_serving_windows(job);
        job.wait_for_end();
    }
    if (job.outcome() != JobOutcome::completed) {
        get_log() << "convert_fragment failed " << int(job.failure()) << "\n";
        delete_file(temporary);
        return ConversionResult::failed;
    }
    std::error_code error;
    // The rename replaces an existing destination in one step, so the old ringtone stays until the
    // new one is complete.
    std::filesystem::rename(host::to_host_path(temporary), host::to_host_path(destination), error);
    if (error) {
        delete_file(temporary);
        return ConversionResult::failed;
    }
    return ConversionResult::made;
}

}  // namespace app
