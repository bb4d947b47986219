#pragma once
// The progress form under which a ringtone is made: it owns the conversion
// job, starts its worker, shows its progress twice from 0 to 1 (measuring
// under the text of "Converting1", encoding under "Converting2") and offers
// Cancel. The job writes beside the destination; only a completed job's file
// replaces it. Closing the form in any way while the job runs cancels it, and
// run() answers 1 only for a ringtone that was completed and put in place.
// User-interface thread, except the job's notice (worker thread).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/job/conversion_job.h"
#include "audio/job/output_replacement.h"
#include "skin/button/control_button.h"
#include "skin/button/control_progress.h"
#include "skin/controls/control_frame.h"
#include "skin/form/form.h"
#include "skin/menubar/control_menu_main_impl.h"

namespace app {

class FormConverting : public skinner::Form, private audio::ConversionListener {
public:
    FormConverting(skinner::Form* parent, skinner::Properties& properties,
                   const std::u16string& source_path, const std::u16string& output_path,
                   std::int64_t start, std::int64_t end);
    // Waits for the worker (a job that never completed leaves no file).
    ~FormConverting() override;

    bool has_room() const { return job_ && job_->has_room(); }
    // Runs the job under the form; 1 when the ringtone was made, 0 otherwise.
    std::uint8_t run();
    void cancel();

    audio::ConversionJob& job() { return *job_; }
    const std::u16string& label_text() const { return label_text_; }

    int execute_command(const std::u16string& command) override;
    void on_timer(std::uint32_t id) override;
    bool can_close() override;

private:
    void on_encoding_begins() override { encoding_ = true; }
    void set_label(const std::u16string& key);
    void finish();
    void stop_job();

    skinner::Properties& properties_;
    audio::OutputReplacement output_;
    std::unique_ptr<audio::ConversionJob> job_;
    skinner::ControlMenuMainImpl menu_;
    skinner::ControlButton cancel_;
    skinner::ControlProgress progress_;
    skinner::ControlFrame label_;
    std::u16string label_text_;
    std::uint32_t timer_ = 0;
    std::uint8_t result_ = 0;
    bool started_ = false;
    bool finished_ = false;
    std::atomic<bool> encoding_{false};
    bool showing_pass2_ = false;
};

}  // namespace app
