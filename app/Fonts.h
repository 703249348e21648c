#pragma once
// The system's DejaVu fonts, opened once per size and weight, and the font
// library that draws them. On the desktop SDL_ttf (and the font and text
// shaping libraries it brings) is opened when the first font is needed, not
// by the loader: a start whose first frame comes from the art cache draws no
// text.
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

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
    // Checks both files. Throws FontMissingError.
    Fonts(std::string regularPath = defaultFontPath(false).string(),
          std::string boldPath = defaultFontPath(true).string());
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Opens and starts the font library if that is not done yet (get() does
    // it too); the window calls it after its first frame, so that no later
    // frame waits for it. Throws FontMissingError when the library cannot be
    // opened or started.
    void load();
    // Pixel size is clamped to 1..512. Throws FontMissingError when the file
    // or the library cannot be opened.
    TTF_Font* get(int pixelSize, bool bold);

    // White text, blended, in a surface the caller frees; nothing when it
    // cannot be drawn (SDL_GetError says why). For fonts from get() only.
    // One line:
    static SDL_Surface* renderLine(TTF_Font* font, const std::string& utf8);
    // Broken at `wrapWidth` pixels (0: at line breaks only) and aligned
    // 0 left, 1 centre, 2 right; with `outline` > 0 only the glyphs' outline
    // of that many pixels, in black.
    static SDL_Surface* renderWrapped(TTF_Font* font, const std::string& utf8, int wrapWidth, int align,
                                      int outline = 0);

private:
    std::string regular_, bold_;
    bool started_ = false; // SDL_ttf's initialisation is counted: one per Fonts
    std::map<std::pair<int, bool>, TTF_Font*> open_;
};

} // namespace app
