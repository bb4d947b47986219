// Every test binary starts with its root, config and temporary folders in a
// fresh scratch directory, so no test can reach the real user's folders or
// registry file even when a test forgets its own IsolatedHome.
#include <gtest/gtest.h>

#include "support/temp_dir.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing_support::IsolatedHome home;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("TUNELATHE_AUDIO", "headless", 0);
    return RUN_ALL_TESTS();
}
