// Writes the files an installation ships that the build makes from the
// program's own code:
//
//     zandri_dist_tool icon SIZE OUT.png        the menu icon, SIZE x SIZE pixels
//     zandri_dist_tool man DATE DATA_DIR OUT.6  the manual page (see app::manPage)
//
// Exits 0 when the file was written, 1 on a failure (with a message), 2 on a
// usage error.
#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#include "app/AppIcon.h"
#include "app/Cli.h"
#include "app/Fonts.h"

namespace {

int usage() {
    std::cerr << "usage: zandri_dist_tool icon SIZE OUT.png | man DATE DATA_DIR OUT.6\n";
    return 2;
}

int writeIcon(const std::string& sizeText, const std::string& out) {
    int size = 0;
    const auto [end, ec] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
    if (ec != std::errc() || end != sizeText.data() + sizeText.size() || size < 16 || size > 1024) {
        std::cerr << "zandri_dist_tool: the icon size must be a whole number from 16 to 1024\n";
        return 2;
    }
    app::Fonts fonts;
    app::SurfacePtr icon = app::paintAppIcon(size, fonts);
    if (!icon || IMG_SavePNG(icon.get(), out.c_str()) != 0) {
        std::cerr << "zandri_dist_tool: cannot write " << out << ": " << SDL_GetError() << "\n";
        return 1;
    }
    return 0;
}

int writeMan(const std::string& date, const std::string& dataDir, const std::string& out) {
    std::ofstream file(out, std::ios::binary);
    file << app::manPage(date, dataDir);
    file.close();
    if (!file) {
        std::cerr << "zandri_dist_tool: cannot write " << out << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 3 && args[0] == "icon") return writeIcon(args[1], args[2]);
        if (args.size() == 4 && args[0] == "man") return writeMan(args[1], args[2], args[3]);
    } catch (const std::exception& e) {
        std::cerr << "zandri_dist_tool: " << e.what() << "\n";
        return 1;
    }
    return usage();
}
