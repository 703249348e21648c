/*
 * Opens SQLite files for durable writes, sorts result codes into damaged and busy, and renames a
 * bad file out of the way. A caller passes the code from openDurable to isDamaged before it turns
 * to moveAside.
 */
#include "engine/sqlite_file.h"

#include <sqlite3.h>

namespace engine::sqlite {

namespace fs = std::filesystem;

Statement::Statement(sqlite3* db, const char* sql) {
    if (db) sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

bool exec(sqlite3* db, const char* sql) { return db && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Extended codes carry the primary one in their low byte: 267 & 0xFF is 11, SQLITE_CORRUPT.
bool isDamaged(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool isBusy(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

Opened openDurable(const fs::path& file) {
    Opened out;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        // The journal mode is the first read of the file: a damaged or foreign
        // file shows here with its own code.
        rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        out.db = db;
        out.code = SQLITE_OK;
        return out;
    }
    // Code and message are read before the close, which frees the handle they come from.
    out.code = db ? sqlite3_extended_errcode(db) : rc;
    // Should the handle report no error, rc stands in, so a failure never returns SQLITE_OK.
    if ((out.code & 0xFF) == SQLITE_OK) out.code = rc;
    out.message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // A failed open usually still yields a handle to release; null is a no-op.
    sqlite3_close_v2(db);
    return out;
}

void moveAside(const fs::path& file, const fs::path& target, std::error_code& ec) {
    fs::rename(file, target, ec);
    if (ec) return;
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path side = file.string() + suffix;
        std::error_code sideEc;
        if (!fs::exists(side, sideEc)) continue;
        fs::rename(side, target.string() + suffix, sideEc);
        if (sideEc) fs::remove(side, sideEc);
    }
}

} // namespace engine::sqlite
