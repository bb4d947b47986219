#pragma once
// Starts the process's font machinery (font_library.h) on a thread of its
// own, so that reading fontconfig's configuration and caches overlaps other
// start-up work, such as opening the display; the first use of the library
// waits for it. The object waits for the thread when it goes, so the thread
// never outlives the scope that started it (the program's main). Without one,
// the library starts on its first use.
#include <thread>

namespace host {

class FontLibraryStart {
public:
    FontLibraryStart();
    ~FontLibraryStart();
    FontLibraryStart(const FontLibraryStart&) = delete;
    FontLibraryStart& operator=(const FontLibraryStart&) = delete;

private:
    std::thread thread_;
};

}  // namespace host
