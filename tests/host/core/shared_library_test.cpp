/*
 * Tests that SharedLibrary loads a library by its soname and binds named functions into typed
 * pointers. When loading or binding fails, ok() turns false and reason() names the library or the
 * missing symbol. A failed bind leaves its pointer null and does not undo a bind that already
 * succeeded.
 */
#include "host/core/shared_library.h"

#include <gtest/gtest.h>

namespace {

using host::SharedLibrary;

TEST(SharedLibrary, BindsTheFunctionsOfALibraryLoadedByItsSoname) {
    SharedLibrary math("libm.so.6");
    double (*cosine)(double) = nullptr;
    math.bind("cos", cosine);
    ASSERT_TRUE(math.ok()) << math.reason();
    ASSERT_NE(cosine, nullptr);
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(math.reason(), "");
}

// A missing library or function is told with its name, never a crash later.
TEST(SharedLibrary, AMissingLibraryOrFunctionIsToldByName) {
    SharedLibrary missing("libtunelathe-none.so.1");
    void (*call)() = nullptr;
    missing.bind("anything", call);
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(call, nullptr);
    EXPECT_NE(missing.reason().find("cannot load libtunelathe-none.so.1"), std::string::npos)
        << missing.reason();

    SharedLibrary math("libm.so.6");
    double (*cosine)(double) = nullptr;
    void (*none)() = nullptr;
    math.bind("cos", cosine);
    math.bind("tl_no_such_function", none);
    EXPECT_FALSE(math.ok());
    // The earlier successful bind keeps its pointer even though the object is no longer ok().
    EXPECT_NE(cosine, nullptr);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(math.reason(), "libm.so.6 lacks tl_no_such_function");
}

}  // namespace
