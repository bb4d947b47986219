#pragma once
// After a ringtone was made the ring tone, the offer to send it on to the
// phone: the phones the desktop reaches are looked for. With one, the user
// is asked whether to send it there; with several, a menu asks which one, or
// every one. The user is then told where it went, and for each phone that
// did not take it why (a failure on one phone never keeps it from the
// others); with none, told where the file is. Nothing a sending does touches the file made.
//
// The desktop's tools take seconds (up to their time limits), so they run on
// a worker thread while this thread goes on serving its messages (painting,
// timers) with the owner disabled and the wait cursor up. User-interface
// thread only: the forms it shows are modal over the owner.
#include <functional>
#include <string>
#include <vector>

#include "platform/phone/phone_target.h"

namespace skinner {
class Form;
class Properties;
}  // namespace skinner

namespace app {

class PhoneOffer {
public:
    // The desktop's calls, replaceable for tests of the offer's own road.
    struct Tools {
        std::function<std::vector<platform::PhoneTarget>()> find;
        std::function<platform::SendResult(const platform::PhoneTarget&, std::u16string_view)> send;
    };
    // The desktop's own tools (platform/phone).
    static Tools desktop_tools();

    PhoneOffer(skinner::Form& owner, skinner::Properties& properties,
               Tools tools = desktop_tools());

    // The whole offer for the ringtone (a device path). True when it was
    // sent to a phone.
    bool offer(const std::u16string& ringtone);

private:
    void report(const std::u16string& text);
    // The phones the user sends the ringtone to: the one phone after a Yes,
    // or those chosen in the menu; none when the user declines.
    std::vector<platform::PhoneTarget> choose(const std::vector<platform::PhoneTarget>& phones,
                                              const std::u16string& ringtone);
    // Runs `work` on a worker thread; this thread serves its messages until
    // the work is done.
    void off_ui_thread(const std::function<void()>& work);

    skinner::Form& owner_;
    skinner::Properties& properties_;
    Tools tools_;
};

}  // namespace app
