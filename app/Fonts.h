#pragma once
// The system's DejaVu fonts, opened once per size and weight.
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace app {

// A font file is missing or unreadable; the message names the file and the
// Debian package that ships it.
class FontMissingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kRegularFontFile = "DejaVuSans.ttf";
inline constexpr const char* kBoldFontFile = "DejaVuSans-Bold.ttf";

// Folders whose fonts/truetype/dejavu/ may hold the fonts, in the order they
// are tried: the share/ folder of the program's own prefix, then the system's
// data folders ($XDG_DATA_DIRS, by default /usr/local/share and /usr/share),
// /usr/share last in any case.
std::vector<std::filesystem::path> fontDataDirs();
// The first of `dataDirs` that has fonts/truetype/dejavu/`file`; when none
// has it, that file under the last folder, for the message that names it.
std::filesystem::path findFont(const std::string& file, const std::vector<std::filesystem::path>& dataDirs);
std::filesystem::path defaultFontPath(bool bold);

class Fonts {
public:
    // Initialises SDL_ttf and checks both files. Throws FontMissingError.
    Fonts(std::string regularPath = defaultFontPath(false).string(),
          std::string boldPath = defaultFontPath(true).string());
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
