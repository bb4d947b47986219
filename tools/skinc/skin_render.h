#pragma once
// skinc --render: builds one form of a skin through the program's own form
// engine on the headless screen (its own and automatic controls, with the
// shell's top bar and menu strip) and saves the screen as PNG, so skin
// authors see a form without running the program.
#include <ostream>
#include <string>

#include "host/gfx/geometry.h"

namespace skinc {

struct RenderRequest {
    std::string skin;    // a file of this machine
    std::string form;    // the form's name; the variant that fits is used
    std::string output;  // the PNG to write
    host::Size screen{480, 640};
    std::string device;    // TUNELATHE_DEVICE for the run ("Smartphone", ...); empty keeps it
    std::string language;  // a language file, or empty
};

// Returns 0 when the PNG was written; otherwise 1 with the reason on `err`.
int render_form(const RenderRequest& request, std::ostream& err);

}  // namespace skinc
