#pragma once
// A shared library opened when it is first needed rather than by the loader
// before main(), so that a run which never needs it maps neither it nor the
// libraries it brings along, and the typed look-up of the calls taken from
// it. The desktop's web client (libcurl), sound (SDL_mixer) and fonts
// (SDL_ttf) are opened this way; the browser's build links them.
#include <string>

namespace engine {

class SharedLibrary {
public:
    // Opens `soname` for the rest of the process: it is never closed, since
    // the libraries opened this way keep global state of their own. When it
    // cannot be opened the object holds nothing and why() says so.
    explicit SharedLibrary(std::string soname);

    // Looks `name` up into `call`, typed as the caller declared it (from the
    // library's own header). A name the library lacks leaves `call` empty;
    // the first such name is the one why() gives.
    template <class Call>
    void take(Call*& call, const char* name) {
        call = reinterpret_cast<Call*>(symbol(name));
        if (!call && missing_.empty()) missing_ = name;
    }

    // The library opened and had every call taken so far.
    bool complete() const { return handle_ != nullptr && missing_.empty(); }
    // Why it cannot be used, naming the library: it did not open, or it lacks
    // a call. Empty when complete().
    std::string why() const;

private:
    void* symbol(const char* name) const;

    std::string soname_;
    void* handle_ = nullptr;
    std::string openError_;
    std::string missing_;
};

} // namespace engine
