/*
 * Wraps a SQLite connection and its prepared statements so that failures become Error exceptions
 * and handles are released by destructors. A Statement is prepared from a Database, filled by
 * chained binds and then stepped; it keeps a reference to the Database, which must outlive it.
 */
#pragma once

#include <sqlite3.h>

#include <string>

#include "platform/store/LocalStore.h"
#include "platform/value/Error.h"

namespace kalvo::platform {

// The open database of the stores, shared by the stores made from it.
struct LocalStore::Database {
    sqlite3* db = nullptr;

    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() {
        // The v2 close accepts statements that are not yet finalized; SQLite then frees the
        // connection with the last of them.
        if (db) sqlite3_close_v2(db);
    }

    // The message is that of the connection's latest failed call, so call this before using the
    // connection again.
    [[noreturn]] void fail(const std::string& what) const {
        throw Error(Text("local store: " + what + ": " + (db ? sqlite3_errmsg(db) : "no database")));
    }
    void exec(const char* sql) const {
        char* err = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            // SQLite allocated the message, so it is copied before being freed and thrown.
            std::string text = err ? err : "unknown error";
            sqlite3_free(err);
            throw Error(Text("local store: " + text));
        }
    }
};

// A prepared statement, finalized when it goes.
class Statement {
public:
    Statement(const LocalStore::Database& db, const char* sql) : db_(db) {
        // A failed prepare leaves stmt_ null, so nothing leaks although the destructor does not
        // run after this throw.
        if (sqlite3_prepare_v2(db.db, sql, -1, &stmt_, nullptr) != SQLITE_OK) db.fail("prepare");
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }

    Statement& bind(int i, const std::string& text) {
        // Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's
        // string may go at once.
        if (sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
            db_.fail("bind");
        return *this;
    }
    Statement& bindBlob(int i, const void* data, std::size_t n) {
        // A null pointer would bind SQL NULL, so an empty value passes "" to stay a blob of zero
        // bytes.
        if (sqlite3_bind_blob(stmt_, i, n ? data : "", static_cast<int>(n), SQLITE_TRANSIENT) != SQLITE_OK)
            db_.fail("bind");
        return *this;
    }
    // True while rows come; throws on an error.
    bool step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        db_.fail("step");
    }
    void run() {
        while (step()) {
        }
    }
    sqlite3_stmt* get() const { return stmt_; }

private:
    const LocalStore::Database& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace kalvo::platform
