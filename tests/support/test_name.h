#pragma once
// A case description as a test name: gtest takes only letters, digits and
// underscores, so every other character becomes an underscore.
#include <cctype>
#include <string>

namespace testsupport {

inline std::string testName(std::string what) {
    for (char& ch : what)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return what;
}

} // namespace testsupport
