// Text from another process (a second copy's command line) reaches the form.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "form_fixture.h"
#include "host/fs/module.h"
#include "host/window/remote_windows.h"

extern char** environ;

namespace form_tests {
namespace {

// Runs only as the second process of the test below: sends three records to
// the first process's form and exits 0 when each got the expected answer.
TEST(FormCopyData, Helper) {
    const char* folder = std::getenv("TL_FORM_COPYDATA_HELPER");
    if (!folder) GTEST_SKIP() << "runs as the second process of FormFixture.CopyData...";
    setenv("TUNELATHE_TEMP", folder, 1);
    host::Hwnd form = host::kNoWindow;
    for (int i = 0; i < 400 && host::is_null(form); ++i) {
        form = host::find_window(u"SkinnerClass_Tunelathe");
        if (host::is_null(form)) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_FALSE(host::is_null(form));
    const char16_t hello[] = u"hello!";
    auto send = [&](uintptr_t type, uint32_t size, const void* data) {
        host::CopyData record{type, size, data};
        return host::send_message(form, host::WM_COPYDATA, 0,
                                  reinterpret_cast<host::LParam>(&record));
    };
    const bool ok = send(7, 10, hello) == 0     // another data type: refused
                    && send(0, 11, hello) == 1  // five whole units and half of one
                    && send(0, 0, nullptr) == 1;
    std::exit(ok ? 0 : 1);
}

TEST_F(FormFixture, CopyDataFromAnotherProcessReachesOnExternalText) {
    host::remote::start_listening();
    TestForm form(nullptr, *properties, u"FormTest");
    Probe guard(form, u"p1");
    guard.on_tick = [&] { form.close(); };  // never wait for ever
    guard.set_timer(20);
    form.on_text = [&] {
        if (form.texts.size() == 2) form.close();
    };

    const std::string exe = host::module_host_path().string();
    std::string filter = "--gtest_filter=FormCopyData.Helper";
    char* argv[] = {const_cast<char*>(exe.c_str()), filter.data(), nullptr};
    setenv("TL_FORM_COPYDATA_HELPER", home.temp().c_str(), 1);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, exe.c_str(), nullptr, nullptr, argv, environ), 0);
    unsetenv("TL_FORM_COPYDATA_HELPER");
    form.do_modal();
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(form.texts, (std::vector<std::u16string>{u"hello", u""}));
}

}  // namespace
}  // namespace form_tests
