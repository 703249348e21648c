/*
 * Checks how the game's configuration file is found, read and refused. Files are written to a
 * temporary folder, then loaded directly by path or through current(), which picks the file
 * itself. Bad input must end in a GameConfigError that names the file and the reason. The chosen
 * path and the environment variable are process-wide, so the fixture clears both after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/GameConfig.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct GameConfigTest : ::testing::Test {
    testsupport::TempDir tempDir{"zandri-config"};
    const fs::path& dir = tempDir.path();
    ~GameConfigTest() override {
        GameConfig::reset();
        ::unsetenv(GameConfig::EnvironmentVariable);
    }
    // Binary mode writes the text byte for byte. The stream is a temporary that closes at the end
    // of its statement, so the file is complete before its path is returned.
    fs::path write(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
};

TEST_F(GameConfigTest, BadFilesAreReportedWithTheFileName) {
    const std::pair<const char*, const char*> cases[] = {
        {"{\"prefsDigestKey\": ", "not valid JSON"},
        {"[1, 2]", "not a JSON object"},
        {"{\"other\": \"x\"}", "missing key \"prefsDigestKey\""},
        {"{\"prefsDigestKey\": 5}", "not a text"},
        {"{\"prefsDigestKey\": \"\"}", "is empty"},
        // Read from outside the program, so held to the size and nesting bounds.
        {"{\"prefsDigestKey\": \"k\", \"deep\": [[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]}", "nested deeper than 16"},
    };
    int i = 0;
    for (auto [text, reason] : cases) {
        // Each case gets a file name of its own, so the path checked in the error can only come
        // from this load.
        const fs::path file = write("bad" + std::to_string(i++) + ".json", text);
        try {
            GameConfig::load(file);
            // Reached only if load returned without throwing, which means the bad text was
            // accepted.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const GameConfigError& e) {
            EXPECT_EQ(e.file(), file);
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
    }
    // The key alone is as long as the whole file may be, so the braces and the key's name push the
    // file over the bound. The text is otherwise well formed, which leaves its size as the reason
    // to refuse it.
    const fs::path large = write("large.json",
                                 "{\"prefsDigestKey\": \"" + std::string(GameConfig::MaxFileBytes, 'k') + "\"}");
    EXPECT_THROW(GameConfig::load(large), GameConfigError);
    try {
        GameConfig::load(dir / "absent.json");
        ADD_FAILURE();
    } catch (const GameConfigError& e) {
        EXPECT_NE(std::string(e.what()).find("absent.json"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("not found"), std::string::npos);
    }
}

TEST_F(GameConfigTest, LookupOrderIsExplicitPathThenEnvironmentThenInstalledCopy) {
    const fs::path fromEnv = write("env.json", R"({"prefsDigestKey": "from env"})");
    // The raw string puts real backslashes in the file, so the quote and the backslash inside the
    // key have to be unescaped on reading.
    const fs::path fromApp = write("app.json", R"({"prefsDigestKey": "from app \"quoted\" \\ key"})");

    ::unsetenv(GameConfig::EnvironmentVariable);
    GameConfig::reset();
    EXPECT_EQ(GameConfig::defaultPath().filename(), "game.json");
    EXPECT_FALSE(GameConfig::current().prefsDigestKey.empty());

    ::setenv(GameConfig::EnvironmentVariable, fromEnv.c_str(), 1);
    GameConfig::reset();
    EXPECT_EQ(GameConfig::current().prefsDigestKey, "from env");

    // The environment variable still points to env.json, so getting the other key shows that an
    // explicit path wins. It takes effect without a reset, although a configuration was already
    // loaded.
    GameConfig::setPath(fromApp);
    EXPECT_EQ(GameConfig::current().prefsDigestKey, "from app \"quoted\" \\ key");
    EXPECT_EQ(GameConfig::current().file, fromApp);

    // A chosen file that is missing fails; the lookup does not fall back.
    GameConfig::setPath(dir / "gone.json");
    // The environment variable still names a readable file here, yet the call must throw and not
    // use it.
    EXPECT_THROW(GameConfig::current(), GameConfigError);
}

TEST_F(GameConfigTest, ShippedKeyIs418PrintableCharacters) {
    ::unsetenv(GameConfig::EnvironmentVariable);
    GameConfig::reset();
    const std::string& key = GameConfig::current().prefsDigestKey;
    EXPECT_EQ(key.size(), 418u);
    // The range runs from the space to the tilde. Bytes of 0x80 and above fail whether char is
    // signed or not: they are either negative or too large.
    for (char c : key) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << int(c);
    EXPECT_NE(key.find(' '), std::string::npos);
}

} // namespace
