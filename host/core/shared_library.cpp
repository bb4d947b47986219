#include "host/core/shared_library.h"

#include <dlfcn.h>

namespace host {

SharedLibrary::SharedLibrary(const char* soname) : soname_(soname) {
    // Lazy binding, local symbols: the library's own dependencies are bound
    // as its functions are first called, and nothing of it leaks into the
    // lookups of other libraries.
    handle_ = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    if (!handle_) {
        const char* error = dlerror();
        load_error_ = error ? error : "not found";
    }
}

void* SharedLibrary::symbol(const char* name) {
    if (!handle_) return nullptr;
    void* address = dlsym(handle_, name);
    if (!address) missing_ += missing_.empty() ? name : std::string(", ") + name;
    return address;
}

std::string SharedLibrary::reason() const {
    if (!handle_) return "cannot load " + soname_ + ": " + load_error_;
    if (!missing_.empty()) return soname_ + " lacks " + missing_;
    return {};
}

}  // namespace host
