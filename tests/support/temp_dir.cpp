/*
 * Test scratch helpers: TempDir creates a uniquely named directory under the system temp path and
 * removes it on destruction. IsolatedHome makes config and tmp folders inside one and points the
 * TUNELATHE_ROOT, TUNELATHE_CONFIG_HOME and TUNELATHE_TEMP variables at it until destroyed.
 */
#include "support/temp_dir.h"

#include <stdlib.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string templ = (fs::temp_directory_path() / "tl-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so templ holds the created path afterwards.
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    path_ = templ;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

IsolatedHome::IsolatedHome() {
    fs::create_directories(config());
    fs::create_directories(temp());
    setenv("TUNELATHE_ROOT", root().c_str(), 1);
    setenv("TUNELATHE_CONFIG_HOME", config().c_str(), 1);
    setenv("TUNELATHE_TEMP", temp().c_str(), 1);
}

IsolatedHome::~IsolatedHome() {
    unsetenv("TUNELATHE_ROOT");
    unsetenv("TUNELATHE_CONFIG_HOME");
    unsetenv("TUNELATHE_TEMP");
}

void write_file(const fs::path& p, const std::string& bytes) {
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace testing_support
