// What an installation ships that the program makes itself: the manual page
// from the option table, the menu icon, and where the fonts are looked for.
#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppIcon.h"
#include "app/Cli.h"
#include "app/Fonts.h"
#include "support/temp_dir.h"

namespace {

std::string roffOf(std::string text) {
    std::string out;
    for (char c : text) out += c == '-' ? std::string("\\-") : std::string(1, c);
    return out;
}

TEST(ManPage, CarriesEveryOptionOfHelpWithItsTextAndTheVersion) {
    const std::string man = app::manPage("2026-01-02", "../share/zandri");
    EXPECT_EQ(man.rfind(std::string(".TH ZANDRI 6 \"2026-01-02\" \"zandri ") + app::kVersion + "\"", 0), 0u) << man;

    const std::string help = app::parseCommandLine(std::vector<std::string>{"--help"}).message;
    // Every long option of --help appears as a roff term in the page.
    std::istringstream lines(help);
    int options = 0;
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find("--");
        const bool optionLine = at != std::string::npos &&
                                (line.find_first_not_of(' ') == at || line.find("-h,") != std::string::npos);
        if (!optionLine) continue;
        const std::string flag = line.substr(at + 2, line.find_first_of(" ,", at) - at - 2);
        EXPECT_NE(man.find("\\fB\\-\\-" + roffOf(flag) + "\\fR"), std::string::npos) << flag;
        ++options;
    }
    EXPECT_GE(options, 11); // the ten documented in the README and --help itself
    for (const char* text : {"Seed of the random generator; default: a new one each run",
                             "Remote configuration: a file path or an http(s) URL; 'none' makes every fetch fail"})
        EXPECT_NE(man.find(roffOf(text)), std::string::npos) << text;
    EXPECT_NE(man.find("\\fB\\-\\-scene\\fR \\fIN|NAME\\fR"), std::string::npos);
    // What --help says of options that go together or not.
    EXPECT_NE(man.find("; not with \\-\\-screenshot"), std::string::npos);
    EXPECT_NE(man.find("; needs \\-\\-screenshot"), std::string::npos);
}

TEST(ManPage, NoTextLineReadsAsARequest) {
    // A description line that began with "." or "'" would vanish as an unknown request.
    std::istringstream lines(app::manPage("2026-01-02", "../share/zandri"));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || (line[0] != '.' && line[0] != '\'')) continue;
        const std::string request = line.substr(0, line.find(' '));
        EXPECT_TRUE(request == ".TH" || request == ".SH" || request == ".TP" || request == ".B" || request == ".I")
            << line;
    }
}

TEST(AppIcon, FeltSquareWithCardsOnATransparentGround) {
    app::Fonts fonts;
    for (int size : {16, 48, 256}) {
        app::SurfacePtr icon = app::paintAppIcon(size, fonts);
        ASSERT_TRUE(icon);
        ASSERT_EQ(icon->w, size);
        ASSERT_EQ(icon->h, size);
        auto pixel = [&](int x, int y) {
            SDL_Color c;
            const auto* row = static_cast<const Uint8*>(icon->pixels) + y * icon->pitch;
            SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], icon->format, &c.r, &c.g, &c.b, &c.a);
            return c;
        };
        EXPECT_LT(pixel(0, 0).a, 40) << size; // rounded corner
        int opaque = 0, white = 0, red = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const SDL_Color c = pixel(x, y);
                if (c.a > 250) ++opaque;
                if (c.r > 230 && c.g > 230 && c.b > 220) ++white;
                if (c.r > 150 && c.g < 90 && c.b < 90) ++red;
            }
        const int area = size * size;
        EXPECT_GT(opaque, area * 8 / 10) << size;
        if (size >= 48) { // the cards' faces and the heart's ink show once there is room for them
            EXPECT_GT(white, area / 10) << size;
            EXPECT_GT(red, 0) << size;
        }
    }
    EXPECT_EQ(app::paintAppIcon(4, fonts)->w, 16);
}

TEST(FontLookup, FirstDataFolderThatHasTheFileElseTheLastOne) {
    const testsupport::TempDir a("zandri-fonts-a"), b("zandri-fonts-b");
    const auto dejavu = std::filesystem::path("fonts") / "truetype" / "dejavu";
    std::filesystem::create_directories(b.path() / dejavu);
    std::ofstream(b.path() / dejavu / "DejaVuSans.ttf") << "font";
    EXPECT_EQ(app::findFont("DejaVuSans.ttf", {a.path(), b.path()}), b.path() / dejavu / "DejaVuSans.ttf");
    EXPECT_EQ(app::findFont("DejaVuSans-Bold.ttf", {b.path(), a.path()}), a.path() / dejavu / "DejaVuSans-Bold.ttf");

    const auto dirs = app::fontDataDirs();
    ASSERT_FALSE(dirs.empty());
    EXPECT_EQ(dirs.back(), "/usr/share");
}

} // namespace
