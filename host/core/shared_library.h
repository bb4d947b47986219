#pragma once
// A system library opened by its soname when a program first needs it, and
// its functions looked up by name: the host's counterpart of loading a module
// and asking for a procedure's address. A codec library that a start-up never
// uses is then never mapped nor relocated. The library stays loaded for the
// life of the process.
#include <string>

namespace host {

class SharedLibrary {
public:
    // Opens `soname` (such as "libsoxr.so.0"); see ok() and reason().
    explicit SharedLibrary(const char* soname);

    bool ok() const { return handle_ != nullptr && missing_.empty(); }
    // Why the library is unusable: it cannot be loaded, or lacks a function.
    std::string reason() const;

    // Sets `call` to the function `name`, or to null (remembered for reason()).
    template <class F>
    void bind(const char* name, F& call) {
        call = reinterpret_cast<F>(symbol(name));
    }

private:
    void* symbol(const char* name);

    void* handle_ = nullptr;
    std::string soname_;
    std::string load_error_;
    std::string missing_;
};

// The table of a library's functions, `Calls`, bound once per process by
// `bind_all(library, calls)` on the first call: null when the library or one of
// its functions is missing, with the reason in `*reason` (when given) on every
// call. Each library's wrapper folder keeps its own table and soname.
template <class Calls, class BindAll>
const Calls* loaded_calls(const char* soname, BindAll bind_all, std::string* reason) {
    static std::string failure;
    static const Calls* const loaded = [&]() -> const Calls* {
        SharedLibrary library(soname);
        static Calls calls;
        bind_all(library, calls);
        if (library.ok()) return &calls;
        failure = library.reason();
        return nullptr;
    }();
    if (!loaded && reason) *reason = failure;
    return loaded;
}

}  // namespace host
