#pragma once
// Application: the one object of the process that owns the scheduler and
// names the program ("Tunelathe"; its windows' class is "SkinnerClass_" +
// the name). A second Application ends the process through the fatal report.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class ActiveScheduler;
}  // namespace platform

namespace app {

class Application {
public:
    explicit Application(std::u16string name);
    // Destroys the scheduler, releases the start-up mutex, forgets itself.
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The live application, or null.
    static Application* instance();

    const std::u16string& name() const { return name_; }
    const std::u16string& window_class_name() const { return window_class_name_; }
    platform::ActiveScheduler& scheduler() { return *scheduler_; }

private:
    std::u16string window_class_name_;
    std::u16string name_;
    std::unique_ptr<platform::ActiveScheduler> scheduler_;
};

}  // namespace app
