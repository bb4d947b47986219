/*
 * Checks where the folder for meeting other running copies comes from: XDG_RUNTIME_DIR as given
 * when set, otherwise a tunelathe-<uid> folder under TMPDIR kept at mode 0700. It also checks that
 * a symlink, a folder owned by another uid, or a socket served there by another uid's process is
 * not accepted. Environment changes are undone at the end of each scope, and the cases that need a
 * second user skip unless run as root.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/core/environment.h"
#include "host/threads/named_mutex.h"
#include "host/window/meeting_folder.h"
#include "host/window/remote_windows.h"
#include "host/window/window.h"
#include "support/temp_dir.h"

using namespace host;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable (or unsets it for null) for one scope.
class ScopedEnv {
public:
    // The old value is saved before it is replaced; name_ keeps only the pointer, so the name must
    // outlive the object, as the string literals here do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Puts back the earlier value, or unsets the variable if there was none.
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

// No runtime folder given: only the shared temporary folder, as on a
// machine without a login session.
struct SharedTempOnly {
    // Member order matters: tmp is built first so TMPDIR can point at it, and destroyed last,
    // after the variables are restored.
    testing_support::TempDir tmp;
    ScopedEnv no_device{"TUNELATHE_TEMP", nullptr};
    ScopedEnv no_runtime{"XDG_RUNTIME_DIR", nullptr};
    ScopedEnv tmpdir{"TMPDIR", tmp.path().c_str()};
    // For uid 1000 this is <tmp>/tunelathe-1000.
    fs::path expected = tmp.path() / ("tunelathe-" + std::to_string(getuid()));
};

mode_t mode_of(const fs::path& p) {
    struct stat st {};
    // lstat reports a symlink itself rather than its target; if the call fails, st stays zeroed
    // and the mode reads 0.
    lstat(p.c_str(), &st);
    return st.st_mode & 0777;
}

}  // namespace

TEST(MeetingFolder, RuntimeFolderWhenGiven) {
    testing_support::TempDir dir;
    ScopedEnv device{"TUNELATHE_TEMP", nullptr};
    ScopedEnv runtime{"XDG_RUNTIME_DIR", dir.path().c_str()};
    EXPECT_EQ(meeting_folder(), dir.path());
}

TEST(MeetingFolder, PrivateFolderInTheSharedTemporaryFolder) {
    SharedTempOnly env;
    EXPECT_EQ(meeting_folder(), env.expected);
    EXPECT_EQ(mode_of(env.expected), 0700u);
    // The second call must set the mode back to 0700, not only check that the folder exists.
    chmod(env.expected.c_str(), 0777);  // opened up by someone: closed again
    EXPECT_EQ(meeting_folder(), env.expected);
    EXPECT_EQ(mode_of(env.expected), 0700u);
    // The lock lives there too.
    NamedMutex mutex(u"MeetingTest");
    ASSERT_TRUE(mutex.is_valid());
    EXPECT_TRUE(fs::exists(env.expected / "tunelathe-MeetingTest.lock"));
}

TEST(MeetingFolder, RefusesAFolderPlantedByAnother) {
    {
        SharedTempOnly env;
        fs::create_directory(env.tmp.path() / "elsewhere");
        // A symlink to a real folder placed at the expected path.
        fs::create_directory_symlink(env.tmp.path() / "elsewhere", env.expected);
        std::string reason;
        EXPECT_TRUE(meeting_folder(&reason).empty());
        EXPECT_NE(reason.find("not a folder"), std::string::npos) << reason;
        // The named mutex keeps its lock in the same folder, so it fails with it.
        EXPECT_FALSE(NamedMutex(u"Planted").is_valid());
    }
    if (getuid() != 0) GTEST_SKIP() << "handing a folder to another user needs root";
    SharedTempOnly env;
    fs::create_directory(env.expected);
    // From here on the test runs as root and can give the folder to another uid.
    ASSERT_EQ(chown(env.expected.c_str(), 65534, 65534), 0);
    std::string reason;
    EXPECT_TRUE(meeting_folder(&reason).empty());
    EXPECT_NE(reason.find("another user"), std::string::npos) << reason;
}

// A process of another user that answers on a socket in a shared meeting
// folder is not taken for a running copy.
TEST(MeetingFolder, IgnoresASocketOfAnotherUser) {
    if (getuid() != 0) GTEST_SKIP() << "running a process as another user needs root";
    testing_support::TempDir dir;
    // Sticky and world-writable, so the child running as another uid can create its socket there.
    chmod(dir.path().c_str(), 01777);
    ScopedEnv device{"TUNELATHE_TEMP", dir.path().c_str()};
    int ready[2];
    // The pipe holds the parent until the child's socket is listening.
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The impostor: claims one window of the class a second copy looks for.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        const std::string path =
            (dir.path() / ("tunelathe-" + std::to_string(getpid()) + ".win")).string();
        const int server = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, path.c_str());
        if (bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(server, 4) != 0)
            _exit(3);
        (void)!write(ready[1], "r", 1);
        // Answers up to four connections: reads a 4-byte request and replies with count, handle,
        // class length, class, title length and title, each number a native uint32.
        for (int i = 0; i < 4; ++i) {
            const int fd = accept(server, nullptr, nullptr);
            if (fd < 0) _exit(4);
            uint32_t request = 0;
            (void)!read(fd, &request, sizeof request);
            const std::string cls = "SkinnerClass_Impostor", title = "Tunelathe";
            const uint32_t count = 1, handle = 0x100, cls_size = static_cast<uint32_t>(cls.size()),
                           title_size = static_cast<uint32_t>(title.size());
            std::string reply;
            for (uint32_t v : {count, handle, cls_size})
                reply.append(reinterpret_cast<const char*>(&v), sizeof v);
            reply += cls;
            reply.append(reinterpret_cast<const char*>(&title_size), sizeof title_size);
            reply += title;
            (void)!write(fd, reply.data(), reply.size());
            close(fd);
        }
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    // The reply names the class, but the socket belongs to another uid, so the search finds
    // nothing.
    EXPECT_TRUE(is_null(find_window(u"SkinnerClass_Impostor")));
    // The child may still be blocked in accept, so it is killed rather than awaited.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
}
