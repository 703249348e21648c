#pragma once
// What the game's SQLite files share (the preference store, the saved match
// and its statistics): how a file is opened for saves that survive a crash,
// how SQLite's answers tell a damaged file from one that merely cannot be
// used now (a full disk, an I/O error, another process holding it), and how a
// damaged file is moved aside together with its journal.
#include <filesystem>
#include <string>
#include <system_error>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::sqlite {

// A prepared statement that finalizes itself. A null database or a failed
// prepare leaves it empty.
class Statement {
public:
    Statement(sqlite3* db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Runs `sql` (one or more statements without results); true when all succeeded.
bool exec(sqlite3* db, const char* sql);

// SQLite says the file itself is damaged or is no database at all. Only such
// a file may be moved aside; every other failure keeps it.
bool isDamaged(int code);
// Another connection holds the file; it is healthy and in use.
bool isBusy(int code);

// The outcome of openDurable: `code` is SQLITE_OK with `db` open, or SQLite's
// result code with `db` null and `message` saying why.
struct Opened {
    sqlite3* db = nullptr;
    int code = 0;
    std::string message;
};

// Opens (creating) `file` for reading and writing with what every save here
// relies on: a WAL journal, full sync and a short wait for a busy file. The
// caller owns the connection (sqlite3_close_v2).
Opened openDurable(const std::filesystem::path& file);

// Renames `file` to `target` and its journal files (-wal, -shm) beside it, so
// that a fresh file starts without the damaged one's journal. `ec` tells
// whether the file itself could be moved; journals that cannot be moved are
// removed.
void moveAside(const std::filesystem::path& file, const std::filesystem::path& target, std::error_code& ec);

} // namespace engine::sqlite
