/*
 * Opens a library once, in the constructor, and keeps a failure as text; with a null handle each
 * look-up yields null.
 */
#include "engine/shared_library.h"

#include <dlfcn.h>

#include <utility>

namespace engine {

SharedLibrary::SharedLibrary(std::string soname) : soname_(std::move(soname)) {
    handle_ = dlopen(soname_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        // dlerror's text lasts only until a later dl call, so it is copied now.
        const char* error = dlerror();
        openError_ = error ? error : soname_ + " cannot be loaded";
    }
}

void* SharedLibrary::symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

std::string SharedLibrary::why() const {
    if (!handle_) return openError_;
    if (!missing_.empty()) return soname_ + " lacks " + missing_ + ", a call this program makes";
    return {};
}

} // namespace engine
