/*
 * Finds the DejaVu files, opens SDL_ttf on demand and renders text to surfaces. The function table
 * behind ttf() is shared by the whole process, while each Fonts object holds its own start of the
 * library and its own cache of opened fonts. get() looks in the cache, then starts the library,
 * then opens the file. The render functions are static and work on the fonts it hands out.
 */
#include "app/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "engine/install_layout.h"
#include "engine/shared_library.h"

namespace app {

namespace {
// Shared by the constructor's file check and a failed open in get(), so both name the path, the
// cause and the package.
FontMissingError missing(const std::string& path, const std::string& why) {
    return FontMissingError("cannot open the font " + path + " (" + why +
                            "); install the Debian package fonts-dejavu-core (apt-get install fonts-dejavu-core)");
}

// The calls of SDL_ttf the app makes, typed from its own declarations.
struct TtfApi {
    decltype(&TTF_Init) init = nullptr;
    decltype(&TTF_Quit) quit = nullptr;
    decltype(&TTF_OpenFont) openFont = nullptr;
    decltype(&TTF_CloseFont) closeFont = nullptr;
    decltype(&TTF_SetFontOutline) setFontOutline = nullptr;
    decltype(&TTF_SetFontWrappedAlign) setFontWrappedAlign = nullptr;
    decltype(&TTF_RenderUTF8_Blended) renderBlended = nullptr;
    decltype(&TTF_RenderUTF8_Blended_Wrapped) renderBlendedWrapped = nullptr;
};

#ifdef __EMSCRIPTEN__
// The browser's build links it.
TtfApi openTtf(std::string&) {
    return {&TTF_Init,
            &TTF_Quit,
            &TTF_OpenFont,
            &TTF_CloseFont,
            &TTF_SetFontOutline,
            &TTF_SetFontWrappedAlign,
            &TTF_RenderUTF8_Blended,
            &TTF_RenderUTF8_Blended_Wrapped};
}
#else
constexpr const char* kTtfLibrary = "libSDL2_ttf-2.0.so.0";

// Every call or none: a library without one of them is not used. It is never
// closed.
TtfApi openTtf(std::string& why) {
    // The function pointers outlive this local object, which works because the library stays
    // loaded.
    engine::SharedLibrary library(kTtfLibrary);
    TtfApi api;
    library.take(api.init, "TTF_Init");
    library.take(api.quit, "TTF_Quit");
    library.take(api.openFont, "TTF_OpenFont");
    library.take(api.closeFont, "TTF_CloseFont");
    library.take(api.setFontOutline, "TTF_SetFontOutline");
    library.take(api.setFontWrappedAlign, "TTF_SetFontWrappedAlign");
    library.take(api.renderBlended, "TTF_RenderUTF8_Blended");
    library.take(api.renderBlendedWrapped, "TTF_RenderUTF8_Blended_Wrapped");
    if (library.complete()) return api;
    why = library.why();
    // An empty table rather than a partly filled one: ttf() then needs to test init alone to know
    // whether all the calls are there.
    return {};
}
#endif

// Opened once for the process. Throws FontMissingError when it cannot be.
const TtfApi& ttf() {
    // Declared before api because openTtf writes the reason into it during api's initialisation.
    // Both are set once, so a failed opening is not retried; later calls throw again with the same
    // reason.
    static std::string failure;
    static const TtfApi api = openTtf(failure);
    if (!api.init)
        throw FontMissingError("cannot open the font library (" + failure +
                               "); install the Debian package libsdl2-ttf-2.0-0 (apt-get install libsdl2-ttf-2.0-0)");
    return api;
}
} // namespace

std::vector<std::filesystem::path> fontDataDirs() {
    std::vector<std::filesystem::path> dirs{engine::bundledDataDir().parent_path()};
    const char* env = std::getenv("XDG_DATA_DIRS");
    // An empty XDG_DATA_DIRS counts as unset. Empty entries are skipped below: "/a::/b" gives /a
    // and /b.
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
    // With the error code, a folder that cannot be examined counts as not having the font instead
    // of throwing.
    for (const auto& dir : dataDirs)
        if (std::filesystem::is_regular_file(dir / relative, ec)) return dir / relative;
    return (dataDirs.empty() ? std::filesystem::path("/usr/share") : dataDirs.back()) / relative;
}

std::filesystem::path defaultFontPath(bool bold) {
    return findFont(bold ? kBoldFontFile : kRegularFontFile, fontDataDirs());
}

Fonts::Fonts(std::string regularPath, std::string boldPath)
    : regular_(std::move(regularPath)), bold_(std::move(boldPath)) {
    // Only the files are checked here, without touching SDL_ttf, so a missing font shows up at
    // construction while the library can still wait.
    for (const std::string* p : {&regular_, &bold_}) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(*p, ec)) throw missing(*p, "no such file");
    }
}

Fonts::~Fonts() {
    // get() calls load() before it opens anything, so without a start there are no fonts to close.
    if (!started_) return;
    // Fonts must be closed while the library is still running, hence before quit().
    for (auto& [key, font] : open_) ttf().closeFont(font);
    ttf().quit();
}

void Fonts::load() {
    if (started_) return;
    if (ttf().init() != 0) throw FontMissingError(std::string("SDL_ttf cannot start: ") + SDL_GetError());
    // Set only after init() succeeds: a failed start can be tried again, and the destructor does
    // not quit what was not started.
    started_ = true;
}

TTF_Font* Fonts::get(int pixelSize, bool bold) {
    // Clamped before the key is made, so requests for 600 and 512 share one cached font.
    pixelSize = std::clamp(pixelSize, 1, 512);
    const auto key = std::make_pair(pixelSize, bold);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    load();
    const std::string& path = bold ? bold_ : regular_;
    TTF_Font* font = ttf().openFont(path.c_str(), pixelSize);
    if (!font) throw missing(path, SDL_GetError());
    // The cache owns the font: callers must not close it, and it is valid only as long as this
    // Fonts object. A failed open has thrown before this, so no null is stored.
    open_.emplace(key, font);
    return font;
}

SDL_Surface* Fonts::renderLine(TTF_Font* font, const std::string& utf8) {
    // White, so that the surface's alpha carries the glyph shapes and the caller can tint them.
    return ttf().renderBlended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
}

SDL_Surface* Fonts::renderWrapped(TTF_Font* font, const std::string& utf8, int wrapWidth, int align, int outline) {
    const TtfApi& api = ttf();
    api.setFontWrappedAlign(font, align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                               : TTF_WRAPPED_ALIGN_RIGHT);
    // A negative width is raised to 0 before the cast, since as an unsigned number it would become
    // a huge wrap width.
    if (outline <= 0)
        return api.renderBlendedWrapped(font, utf8.c_str(), SDL_Color{255, 255, 255, 255},
                                        static_cast<Uint32>(std::max(wrapWidth, 0)));
    // The outline is a setting of the font itself, and the font is shared through the cache. It
    // has to go back to 0 after rendering, or later text in this size and weight would come out as
    // outlines too.
    api.setFontOutline(font, outline);
    // The wrap width grows by the outline on both sides: 200 pixels with an outline of 3 become
    // 206. A width of 0 stays 0, as any other value would turn wrapping on.
    SDL_Surface* rim = api.renderBlendedWrapped(font, utf8.c_str(), SDL_Color{0, 0, 0, 255},
                                                static_cast<Uint32>(wrapWidth > 0 ? wrapWidth + 2 * outline : 0));
    api.setFontOutline(font, 0);
    return rim;
}

} // namespace app
