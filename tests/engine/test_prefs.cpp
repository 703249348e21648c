/*
 * Exercises PreferenceStore against real SQLite files: one store object saves, and another opened
 * on the same folder reads back, which plays the part of a restart. The fixture supplies the
 * folder and a log, and many cases also check how many entries the store logged. Damage is made by
 * writing bytes or SQL straight into prefs.sqlite3 before a store opens it. Crashes and full disks
 * are played in forked children, which share nothing with the parent but the files and an exit
 * code that names the failed step.
 */
#include "engine/prefs.h"

#include "engine/log.h"

#include "support/temp_dir.h"
#include "support/test_name.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <csignal>
#include <fstream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
protected:
    // Lists the files a store has moved aside. The -wal and -shm files that SQLite keeps beside a
    // database are left out, so one damaged store counts once. The folder must exist, because
    // directory_iterator throws otherwise.
    std::vector<fs::path> corruptCopies() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path().filename().string().starts_with("prefs.sqlite3.corrupt-") &&
                !e.path().string().ends_with("-wal") && !e.path().string().ends_with("-shm")) {
                out.push_back(e.path());
            }
        }
        return out;
    }

    // Replaces the whole database file. The temporary stream closes at the end of the statement,
    // so the bytes are in place before a store opens.
    void writeFile(const std::string& bytes) {
        fs::create_directories(dir);
        std::ofstream(dir / "prefs.sqlite3", std::ios::binary) << bytes;
    }

    // Builds a database without going through PreferenceStore, to give it a schema or rows it
    // would not write itself. A failed ASSERT leaves this helper only; the calling case runs on
    // with the failure recorded.
    void makeDatabase(const char* sql) {
        fs::create_directories(dir);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    // The store's folder does not exist yet when a case starts, so opening a
    // store also exercises creating it; it lives inside a private temporary
    // folder that goes away with the fixture.
    testsupport::TempDir temp{"prefs-test"};
    // Initialised from temp, so it has to stay declared after it.
    fs::path dir = temp.path() / "prefs";
    Log log;
};

TEST_F(PrefsTest, SavedValuesSurviveReopenWithTheirTypes) {
    {
        PreferenceStore store(dir, log);
        store.setInt("FirstLoad", 1);
        store.setFloat("volume", 0.25f);
        // The explicit length keeps the embedded zero byte; a plain C string would end after "a".
        store.setString("name", std::string("a\0b", 3));
        store.setString("empty", "");
        ASSERT_TRUE(store.save());
    }
    PreferenceStore store(dir, log);
    EXPECT_EQ(store.getInt("FirstLoad", -1), 1);
    EXPECT_EQ(store.getFloat("volume", -1.0f), 0.25f);
    EXPECT_EQ(store.getString("name"), std::string("a\0b", 3));
    EXPECT_TRUE(store.hasKey("empty"));
    // Keys are expected in byte order, so the capital F comes before the lower-case names. The
    // indexed checks below rely on the same order: entries[0] is FirstLoad and entries[3] is
    // volume.
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"FirstLoad", "empty", "name", "volume"}));
    const auto entries = store.entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_TRUE(std::holds_alternative<int>(entries[0].value));
    EXPECT_TRUE(std::holds_alternative<float>(entries[3].value));
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(PrefsTest, UnsavedChangesAreLostAsInACrash) {
    {
        PreferenceStore store(dir, log);
        store.setInt("kept", 1);
        ASSERT_TRUE(store.save());
        store.setInt("kept", 2);
        store.setInt("lost", 3);
        // The file still holds 1: neither the change to 2 nor this deletion has been saved, so the
        // next store must see 1.
        store.deleteKey("kept");
    } // destroyed without save
    PreferenceStore store(dir, log);
    EXPECT_EQ(store.getInt("kept"), 1);
    EXPECT_FALSE(store.hasKey("lost"));

    // The same loss without reopening: dropping the unsaved 5 brings back the saved 1.
    store.setInt("kept", 5);
    store.discardUnsaved();
    EXPECT_EQ(store.getInt("kept"), 1);
}

TEST_F(PrefsTest, KilledProcessLeavesTheLastSavedStore) {
    // The child must leave through _exit and report by exit code. A failed ASSERT would merely
    // return into the child's copy of the test runner, which would go on to run further tests.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Log childLog;
        PreferenceStore store(dir, childLog);
        store.setInt("a", 1);
        store.setString("s", "saved");
        if (!store.save()) _exit(2);
        store.setInt("a", 2);
        store.setInt("b", 3);
        _exit(0); // no destructor, no close: the file is left as a crash leaves it
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit code means something only after a normal exit, so this is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    PreferenceStore store(dir, log);
    EXPECT_EQ(store.getInt("a"), 1);
    EXPECT_EQ(store.getString("s"), "saved");
    EXPECT_FALSE(store.hasKey("b"));
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(PrefsTest, DeletionsPersistAfterSave) {
    {
        PreferenceStore store(dir, log);
        store.setInt("a", 1);
        store.setInt("b", 2);
        store.setInt("c", 3);
        ASSERT_TRUE(store.save());
        // The key is already in the file at this point, so the second save has to remove a stored
        // row and not just cancel a pending set.
        store.deleteKey("a");
        ASSERT_TRUE(store.save());
    }
    {
        PreferenceStore store(dir, log);
        EXPECT_FALSE(store.hasKey("a"));
        EXPECT_EQ(store.getInt("b"), 2);
        store.deleteAll();
        ASSERT_TRUE(store.save());
    }
    EXPECT_TRUE(PreferenceStore(dir, log).keys().empty());
}

TEST_F(PrefsTest, WrongTypeOrMissingKeyGivesTheFallback) {
    PreferenceStore store(log); // in memory
    store.setString("s", "12");
    store.setInt("i", 7);
    store.setFloat("f", 1.5f);
    // Getters do not convert between types: the text "12" is not parsed, and the integer 7 is not
    // widened to a float.
    EXPECT_EQ(store.getInt("s", -1), -1);
    EXPECT_EQ(store.getFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store.getString("f", "none"), "none");
    EXPECT_EQ(store.getInt("missing", 4), 4);
    store.setFloat("i", 2.0f); // a set replaces the type
    EXPECT_EQ(store.getInt("i", -1), -1);
    EXPECT_EQ(store.getFloat("i"), 2.0f);
    // Without a folder, save() still reports success and there is no path to show.
    EXPECT_TRUE(store.save());
    EXPECT_TRUE(store.filePath().empty());
}

TEST_F(PrefsTest, ExtremeValuesRoundTrip) {
    {
        PreferenceStore store(dir, log);
        store.setInt("min", INT_MIN);
        store.setInt("max", INT_MAX);
        // This lies below the smallest normal float, about 1.18e-38, so the exact comparison later
        // also covers subnormal values.
        store.setFloat("tiny", 1e-38f);
        store.setFloat("nan", std::nanf(""));
        ASSERT_TRUE(store.save());
    }
    PreferenceStore store(dir, log);
    EXPECT_EQ(store.getInt("min"), INT_MIN);
    EXPECT_EQ(store.getInt("max"), INT_MAX);
    EXPECT_EQ(store.getFloat("tiny"), 1e-38f);
    // NaN does not survive as NaN. The key is still there and reads as 0.0; a missing key would
    // have given -1.0.
    EXPECT_EQ(store.getFloat("nan", -1.0f), 0.0f);
}

// Runs the same check for each kind of damage. The two byte-level kinds fill `original`, so the
// moved file can be compared with it; the two table kinds are valid databases with the wrong
// schema and leave it empty.
class PrefsDamageTest : public PrefsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PrefsDamageTest, DamagedFileIsMovedAsideLoggedAndReplacedByAnEmptyStore) {
    const std::string kind = GetParam();
    std::string original;
    if (kind == "garbage") {
        original = "this is not a database at all, just some text that is long enough";
        writeFile(original);
    } else if (kind == "truncated-header") {
        // The first 16 bytes are SQLite's real file signature, whose closing zero needs the
        // explicit length. The file looks like a database at first, but its 116 bytes hold a
        // nonsense header and no full page.
        original = std::string("SQLite format 3\0", 16) + std::string(100, '\x7f');
        writeFile(original);
    } else if (kind == "wrong-table") {
        makeDatabase("CREATE TABLE other(x)");
    } else if (kind == "wrong-columns") {
        makeDatabase("CREATE TABLE prefs(k TEXT, v)");
    }

    PreferenceStore store(dir, log);
    EXPECT_TRUE(store.keys().empty());
    const auto copies = corruptCopies();
    ASSERT_EQ(copies.size(), 1u);
    if (!original.empty()) {
        std::ifstream in(copies[0], std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), original);
    }
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, LogLevel::Error);
    EXPECT_NE(entries[0].text.find("prefs.sqlite3"), std::string::npos);

    // The fresh store is usable.
    store.setInt("after", 1);
    ASSERT_TRUE(store.save());
    // The first store is still alive here, so the second one must get the value from the file.
    EXPECT_EQ(PreferenceStore(dir, log).getInt("after"), 1);
}

// The kinds contain hyphens, which gtest does not allow in test names, hence the naming function.
INSTANTIATE_TEST_SUITE_P(Kinds, PrefsDamageTest,
                         ::testing::Values("garbage", "truncated-header", "wrong-table", "wrong-columns"),
                         [](const auto& param) { return testsupport::testName(param.param); });

TEST_F(PrefsTest, AnUnreadableRowIsSkippedAndTheOthersAreKept) {
    // One out-of-range integer used to discard the whole store.
    makeDatabase(
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
        "INSERT INTO prefs VALUES('big', 9999999999), ('blob', x'0102'), ('FirstLoad', 1), ('name', 'kept')");
    // Of the four rows, 9999999999 is above INT_MAX (2147483647) and the blob is neither number
    // nor text. Both are dropped, with one log entry apiece in key order, and the file stays where
    // it is.
    PreferenceStore store(dir, log);
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"FirstLoad", "name"}));
    EXPECT_EQ(store.getString("name"), "kept");
    EXPECT_TRUE(corruptCopies().empty());
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NE(entries[0].text.find("key big is out of range"), std::string::npos) << entries[0].text;
    EXPECT_NE(entries[1].text.find("key blob has an unexpected type"), std::string::npos) << entries[1].text;
}

// A child process whose files may grow to `limit` bytes, as on a nearly full
// disk (SQLite then reports "disk I/O error" or "database or disk is full").
// `body` returns the child's exit code; the limit is lifted by liftLimit().
template <class Body>
int withFileSizeLimit(rlim_t limit, Body body) {
    // Failures of the helper itself come back as -1 or -2, which cannot be confused with a child's
    // exit code, as that lies between 0 and 255.
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails instead of killing
        // Only the soft limit is lowered. The hard limit keeps the value just read, which is what
        // lets liftLimit() raise the soft one again without privileges.
        rlimit rl{};
        getrlimit(RLIMIT_FSIZE, &rl);
        rl.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &rl);
        _exit(body());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -2;
    return WEXITSTATUS(status);
}

// Meant for use inside the child's body, as limits belong to the process that sets them.
void liftLimit() {
    rlimit rl{};
    getrlimit(RLIMIT_FSIZE, &rl);
    rl.rlim_cur = rl.rlim_max;
    setrlimit(RLIMIT_FSIZE, &rl);
}

TEST_F(PrefsTest, AFullDiskNeverMovesAHealthyStoreAsideAndTheSaveIsRetried) {
    {
        PreferenceStore store(dir, log);
        store.setInt("FirstLoad", 1);
        store.setString("SoundStateMusic", "on");
        ASSERT_TRUE(store.save());
    }
    // With one byte allowed the constructor still succeeds and leaves a save pending; with zero it
    // throws, as AFailedWriteProbeLeavesNoFileBehind expects.
    const int code = withFileSizeLimit(1, [this] {
        Log childLog;
        PreferenceStore store(dir, childLog);
        if (!store.savePending() || store.notice().empty()) return 10; // told, once
        store.setInt("changed", 5);
        store.deleteKey("SoundStateMusic");
        if (store.save()) return 11; // still full
        // The failed open and the failed save together may log one entry.
        if (childLog.entries().size() != 1) return 12;
        liftLimit();
        // The file holds FirstLoad=1 and SoundStateMusic="on". The pending set and deletion are
        // applied over these, which leaves FirstLoad=1 and changed=5.
        if (!store.save()) return 13; // room again: read, merged, written
        if (store.savePending() || store.getInt("FirstLoad") != 1) return 14;
        return 0;
    });
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(corruptCopies().empty()) << "a store that only could not be written is not damaged";
    PreferenceStore store(dir, log);
    EXPECT_EQ(store.getInt("FirstLoad"), 1);
    EXPECT_EQ(store.getInt("changed"), 5);
    EXPECT_FALSE(store.hasKey("SoundStateMusic")) << "a deletion made meanwhile wins over the file";
}

TEST_F(PrefsTest, ASaveThatRunsOutOfSpaceKeepsTheFileAndTheValues) {
    {
        PreferenceStore store(dir, log);
        store.setInt("a", 1);
        ASSERT_TRUE(store.save());
    }
    const auto size = fs::file_size(dir / "prefs.sqlite3");
    // The existing file fits under this limit with 4096 bytes to spare, so opening works, while
    // the 1,048,576-byte string below cannot be written.
    const int code = withFileSizeLimit(static_cast<rlim_t>(size) + 4096, [this] {
        Log childLog;
        PreferenceStore store(dir, childLog);
        store.setString("big", std::string(1u << 20, 'x'));
        if (store.save() || !store.savePending()) return 10;
        if (store.save()) return 11;
        if (childLog.entries().size() != 1) return 12; // said once, not at every try
        // The failed saves must not drop the value from memory.
        if (store.getString("big").size() != (1u << 20)) return 13;
        // Leaving here instead of returning 0 skips the store's destructor, so nothing is closed
        // or tidied first.
        _exit(0); // as a crash: what is on disk is what a later start finds
    });
    ASSERT_EQ(code, 0);
    PreferenceStore store(dir, log);
    EXPECT_EQ(store.getInt("a"), 1);
    EXPECT_FALSE(store.hasKey("big"));
    EXPECT_TRUE(corruptCopies().empty());
}

TEST_F(PrefsTest, AFailedWriteProbeLeavesNoFileBehind) {
    // The folder is made beforehand, so the failure comes from writing into it and not from
    // creating it.
    fs::create_directories(dir);
    const int code = withFileSizeLimit(0, [this] {
        Log childLog;
        try {
            PreferenceStore store(dir, childLog);
            return 10;
        } catch (const PreferenceStoreError&) {
        }
        // 10 means the constructor accepted a folder it could not write to, 11 that it threw but
        // left its probe file behind.
        return fs::exists(dir / ".prefs-write-probe") ? 11 : 0;
    });
    EXPECT_EQ(code, 0);
}

TEST_F(PrefsTest, RepeatedDamageNeverOverwritesEarlierCopies) {
    writeFile("garbage one");
    { PreferenceStore store(dir, log); }
    // This overwrites the fresh store that the first open put in place. Hardly any time passes
    // between the two moves, so the names of the copies must differ even then.
    writeFile("garbage two");
    { PreferenceStore store(dir, log); }
    EXPECT_EQ(corruptCopies().size(), 2u);
}

TEST_F(PrefsTest, UnusableFolderThrowsNamingIt) {
    fs::create_directories(dir);
    std::ofstream(dir / "plainfile") << "x";
    // No folder can be created below a regular file, whoever runs the test; permission bits would
    // not stop root.
    const fs::path bad = dir / "plainfile" / "data";
    try {
        PreferenceStore store(bad, log);
        FAIL() << "expected PreferenceStoreError";
    } catch (const PreferenceStoreError& e) {
        EXPECT_EQ(e.folder(), bad);
        EXPECT_NE(std::string(e.what()).find(bad.string()), std::string::npos);
    }
}

TEST_F(PrefsTest, CreatesMissingFolders) {
    // Three levels are missing here: dir itself, a and b.
    const fs::path nested = dir / "a" / "b";
    PreferenceStore store(nested, log);
    store.setInt("x", 1);
    EXPECT_TRUE(store.save());
    EXPECT_TRUE(fs::exists(nested / "prefs.sqlite3"));
}

} // namespace
} // namespace engine
