#include "app/progress/form_converting.h"

#include "platform/services/log.h"

namespace app {

FormConverting::FormConverting(skinner::Form* parent, skinner::Properties& properties,
                               const std::u16string& source_path, const std::u16string& output_path,
                               std::int64_t start, std::int64_t end)
    : Form(parent, properties, u"FormConverting", nullptr),
      properties_(properties),
      output_(output_path),
      job_(std::make_unique<audio::ConversionJob>(source_path, output_.path(), start, end)),
      menu_(*this),
      cancel_(*this, u"btnCancel"),
      progress_(*this, u"pbConverting"),
      label_(*this, u"frmConverting") {
    job_->set_listener(this);
    cancel_.on_click = [this] { cancel(); };
    set_label(u"Converting1");
}

FormConverting::~FormConverting() {
    if (timer_ != 0) kill_timer(timer_);
    job_.reset();  // waits for the worker
    // output_ goes next: a file that was not put in place is deleted.
}

void FormConverting::set_label(const std::u16string& key) {
    label_text_ = properties_.translate(key);
    label_.set_text(label_text_);
}

std::uint8_t FormConverting::run() {
    // Without a file of its own to write there is nothing the job could make.
    if (output_.path().empty() || !job_->start()) return 0;
    started_ = true;
    timer_ = set_timer(0.05);
    do_modal();
    if (timer_ != 0) kill_timer(timer_);
    timer_ = 0;
    return result_;
}

void FormConverting::on_timer(std::uint32_t id) {
    if (id != timer_ || timer_ == 0) {
        skinner::Form::on_timer(id);
        return;
    }
    progress_.set_value(job_->progress());
    if (encoding_ && !showing_pass2_) {
        showing_pass2_ = true;
        set_label(u"Converting2");
    }
    if (!job_->is_running() && !finished_) {
        finish();
        close();
    }
}

// The worker has ended: the ringtone counts only when the job completed and
// its file took the destination's place.
void FormConverting::finish() {
    finished_ = true;
    job_->wait_for_end();
    if (job_->outcome() == audio::JobOutcome::completed && output_.commit()) {
        result_ = 1;
    } else {
        output_.discard();
        result_ = 0;
    }
}

void FormConverting::cancel() {
    if (finished_) return;
    stop_job();
    close();
}

void FormConverting::stop_job() {
    platform::get_log() << "FormConverting::cancel\n";
    finished_ = true;
    job_->stop();
    output_.discard();
    result_ = 0;
}

int FormConverting::execute_command(const std::u16string& command) {
    if (command == u"btnCancel" || command == u"Cancel") {
        cancel();
        return 0;
    }
    return skinner::Form::execute_command(command);
}

bool FormConverting::can_close() {
    // Closing while the worker writes is a Cancel, never a success.
    if (started_ && !finished_) stop_job();
    return true;
}

}  // namespace app
