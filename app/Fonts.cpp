#include "app/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "engine/install_layout.h"

namespace app {

namespace {
FontMissingError missing(const std::string& path, const std::string& why) {
    return FontMissingError("cannot open the font " + path + " (" + why +
                            "); install the Debian package fonts-dejavu-core (apt-get install fonts-dejavu-core)");
}
} // namespace

std::vector<std::filesystem::path> fontDataDirs() {
    std::vector<std::filesystem::path> dirs{engine::bundledDataDir().parent_path()};
    const char* env = std::getenv("XDG_DATA_DIRS");
    std::istringstream list(env && *env ? env : "/usr/local/share:/usr/share");
    for (std::string dir; std::getline(list, dir, ':');)
        if (!dir.empty()) dirs.emplace_back(dir);
    // Debian's own place last, whatever the environment says.
    if (std::find(dirs.begin(), dirs.end(), std::filesystem::path("/usr/share")) == dirs.end())
        dirs.emplace_back("/usr/share");
    return dirs;
}

std::filesystem::path findFont(const std::string& file, const std::vector<std::filesystem::path>& dataDirs) {
    const std::filesystem::path relative = std::filesystem::path("fonts") / "truetype" / "dejavu" / file;
    std::error_code ec;
    for (const auto& dir : dataDirs)
        if (std::filesystem::is_regular_file(dir / relative, ec)) return dir / relative;
    return (dataDirs.empty() ? std::filesystem::path("/usr/share") : dataDirs.back()) / relative;
}

std::filesystem::path defaultFontPath(bool bold) {
    return findFont(bold ? kBoldFontFile : kRegularFontFile, fontDataDirs());
}

Fonts::Fonts(std::string regularPath, std::string boldPath)
    : regular_(std::move(regularPath)), bold_(std::move(boldPath)) {
    for (const std::string* p : {&regular_, &bold_}) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(*p, ec)) throw missing(*p, "no such file");
    }
    if (TTF_Init() != 0) throw FontMissingError(std::string("SDL_ttf cannot start: ") + TTF_GetError());
}

Fonts::~Fonts() {
    for (auto& [key, font] : open_) TTF_CloseFont(font);
    TTF_Quit();
}

TTF_Font* Fonts::get(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    const auto key = std::make_pair(pixelSize, bold);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    const std::string& path = bold ? bold_ : regular_;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) throw missing(path, TTF_GetError());
    open_.emplace(key, font);
    return font;
}

} // namespace app
