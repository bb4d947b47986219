/*
 * Keeps the single live Application in a file-level pointer and reports a fatal error on a second
 * construction. It passes the program name to the forms and the scheduler.
 */
#include "app/startup/application.h"

#include "app/startup/single_instance.h"
#include "platform/scheduler/active_scheduler.h"
#include "platform/services/log.h"
#include "skin/form/form.h"

namespace app {

namespace {
Application* the_application = nullptr;
}  // namespace

Application::Application(std::u16string name)
    : window_class_name_(u"SkinnerClass_" + name), name_(std::move(name)) {
    if (the_application)
        platform::report_fatal_error(u"Application::Application", u"instance != 0");
    the_application = this;
    skinner::Form::set_instance_name(name_);
    scheduler_ = std::make_unique<platform::ActiveScheduler>(name_);
}

Application::~Application() {
    // The scheduler is destroyed before the pointer is cleared, so instance() still answers while
    // the scheduler is torn down.
    scheduler_.reset();
    release_instance_mutex();
    the_application = nullptr;
}

Application* Application::instance() {
    return the_application;
}

}  // namespace app
