#pragma once
// The system's DejaVu fonts, opened once per size and weight.
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace app {

// A font file is missing or unreadable; the message names the file and the
// Debian package that ships it.
class FontMissingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kRegularFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class Fonts {
public:
    // Initialises SDL_ttf and checks both files. Throws FontMissingError.
    Fonts(std::string regularPath = kRegularFontPath, std::string boldPath = kBoldFontPath);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Pixel size is clamped to 1..512. Throws FontMissingError when the file
    // cannot be opened.
    TTF_Font* get(int pixelSize, bool bold);

private:
    std::string regular_, bold_;
    std::map<std::pair<int, bool>, TTF_Font*> open_;
};

} // namespace app
