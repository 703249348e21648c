// std::bit_cast for a standard library that lacks it (the libc++ of Debian's
// emscripten), on the compiler's builtin. <bit> in this folder puts it into
// std for the browser build; the desktop test suite compiles it as it is.
#pragma once

#include <type_traits>

namespace zandri_compat {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

} // namespace zandri_compat
