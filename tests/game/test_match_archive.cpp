// The match's archive on disk: a damaged file is moved aside and the archive
// starts afresh; a file that merely cannot be written now is
// kept, and the failure is remembered (for the notice on screen) until a
// write goes through again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "game/match/MatchArchive.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Zandri::MatchArchive;

bool logged(const engine::Log& log, const std::string& part) {
    for (const auto& e : log.entries())
        if (e.text.find(part) != std::string::npos) return true;
    return false;
}

TEST(MatchArchiveFile, ADamagedFileIsMovedAsideAndTheArchiveStartsAfresh) {
    testsupport::TempDir dir;
    engine::Log log;
    const fs::path file = dir.path() / MatchArchive::fileName;
    {
        std::ofstream out(file, std::ios::binary);
        out << std::string(8192, 'z'); // no database at all
    }
    MatchArchive archive(dir.path(), log);
    EXPECT_TRUE(archive.saveMatch("record 1"));
    EXPECT_EQ(archive.loadMatch(), "record 1");
    EXPECT_FALSE(archive.saveFailing());
    EXPECT_TRUE(fs::exists(file.string() + ".damaged"));
    EXPECT_TRUE(logged(log, "is damaged"));
}

TEST(MatchArchiveFile, AFileThatCannotBeWrittenIsKeptAndTheFailureLastsUntilAWriteGoesThrough) {
    testsupport::TempDir dir;
    engine::Log log;
    const fs::path file = dir.path() / MatchArchive::fileName;
    MatchArchive archive(dir.path(), log);
    ASSERT_TRUE(archive.saveMatch("kept"));
    // In the file's place something SQLite cannot open (as a file made
    // unreachable would be); it is no damage and must not be moved.
    fs::rename(file, dir.path() / "held");
    fs::create_directory(file);

    EXPECT_FALSE(archive.saveMatch("newer"));
    EXPECT_TRUE(archive.saveFailing());
    EXPECT_TRUE(MatchArchive(dir.path(), log).saveFailing()) << "another archive of the same file knows it";
    EXPECT_FALSE(archive.notice().empty());
    testsupport::TempDir other;
    EXPECT_FALSE(MatchArchive(other.path(), log).saveFailing()) << "only that file fails";

    fs::remove(file);
    fs::rename(dir.path() / "held", file);
    EXPECT_EQ(archive.loadMatch(), "kept") << "the file was kept as it was";
    EXPECT_TRUE(archive.saveFailing()) << "a read says nothing about writing";
    EXPECT_TRUE(archive.saveMatch("newer"));
    EXPECT_FALSE(archive.saveFailing());
    EXPECT_TRUE(archive.notice().empty());
    EXPECT_FALSE(fs::exists(file.string() + ".damaged"));
}

TEST(MatchArchiveFile, AnArchiveWithoutAFolderKeepsNothingAndNeverFails) {
    engine::Log log;
    MatchArchive archive({}, log);
    EXPECT_FALSE(archive.saveMatch("lost"));
    EXPECT_FALSE(archive.loadMatch().has_value());
    EXPECT_FALSE(archive.saveFailing()) << "nothing is meant to be kept, so nothing is missing";
}

} // namespace
