/*
 * Keeps typed values in one SQLite table, each row holding a key, the index of the value's type
 * and the value itself. Opening goes from a quick check through a look at the content to WAL mode;
 * damage or foreign content moves the file aside and opens a fresh one, while other failures fall
 * back to a database in memory. Writes run inside a transaction that is tried again once after
 * damage. Commits that do not wait for the disk are synced by a separate thread, which must end
 * before the database closes.
 */
#include "runtime/store/Store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <ctime>
#include <iostream>
#include <mutex>
#include <thread>

#include "runtime/common/Utf8.h"

namespace rt {

namespace fs = std::filesystem;

namespace {

// Column `kind` is the index of the value's type in StoreValue.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS store_values("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
// How SQLite records that table: a file whose schema holds anything else (another
// table, an index, a trigger, a view) is not one of ours.
constexpr const char* kStoredSchema =
    "CREATE TABLE store_values(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kGet = "SELECT kind, value FROM store_values WHERE key = ?1";
// Replacing the whole row changes kind and value together, so a key can take a value of another
// type without leaving its old kind behind.
constexpr const char* kSet = "INSERT OR REPLACE INTO store_values(key, kind, value) VALUES(?1, ?2, ?3)";
constexpr const char* kRemove = "DELETE FROM store_values WHERE key = ?1";
constexpr const char* kClear = "DELETE FROM store_values";
constexpr const char* kKeys = "SELECT key FROM store_values ORDER BY key";

void warn(const std::string& what) { std::cerr << "gloamwick: store: " << what << "\n"; }

// The low byte of an extended SQLite code is its primary code: SQLITE_CORRUPT_INDEX is 779, and
// 779 & 0xFF gives 11, SQLITE_CORRUPT. Without the mask such a code would pass as an ordinary
// failure and the file would not be replaced.
bool isDamage(int rc) {
    rc &= 0xFF;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// Sequences are kept as 4-byte little-endian numbers, one after another.
template <class T>
std::string packSequence(const std::vector<T>& v) {
    std::string out(v.size() * 4, '\0');
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Going through an unsigned number makes the shifts well defined for negative values: -1
        // is stored as FF FF FF FF, 258 as 02 01 00 00.
        auto u = static_cast<std::uint32_t>(v[i]);
        for (int b = 0; b < 4; ++b) out[i * 4 + b] = static_cast<char>((u >> (8 * b)) & 0xFF);
    }
    return out;
}

template <class T>
std::optional<std::vector<T>> unpackSequence(const void* data, int size) {
    // A length that is no multiple of 4 cannot come from packSequence, so it is refused. Zero
    // bytes give an empty sequence, and data is then never read, so it may be null.
    if (size < 0 || size % 4 != 0) return std::nullopt;
    auto* p = static_cast<const std::uint8_t*>(data);
    std::vector<T> out(static_cast<std::size_t>(size) / 4);
    for (std::size_t i = 0; i < out.size(); ++i) {
        std::uint32_t u = 0;
        for (int b = 0; b < 4; ++b) u |= std::uint32_t(p[i * 4 + b]) << (8 * b);
        out[i] = static_cast<T>(u);
    }
    return out;
}

// Owns one prepared statement and finalizes it at the end of its scope. Callers test ok() before
// stepping; after a failed prepare the pointer is null, which sqlite3_finalize accepts.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc_ == SQLITE_OK; }
    int prepareCode() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

// Appends the local time to the file's name. When two files are moved within the same second, the
// second name ends in -2, the next in -3, so an earlier copy is not overwritten.
fs::path asideName(const fs::path& file) {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    fs::path aside = file;
    aside += std::string(".damaged-") + stamp;
    for (int n = 2; fs::exists(aside); ++n) {
        aside = file;
        aside += std::string(".damaged-") + stamp + "-" + std::to_string(n);
    }
    return aside;
}

// Why the opened file is not a store this code wrote, or nothing when it is one.
std::optional<std::string> foreignContent(sqlite3* db) {
    Statement schema(db, "SELECT type, name, sql FROM sqlite_schema");
    if (!schema.ok()) return "cannot read its schema: " + std::string(sqlite3_errmsg(db));
    bool hasTable = false;
    while (sqlite3_step(schema.get()) == SQLITE_ROW) {
        auto text = [&](int col) {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), col));
            // The sql column is NULL for the indexes SQLite makes itself; a string cannot be built
            // from a null pointer.
            return std::string(t ? t : "");
        };
        // The text is compared exactly, so kStoredSchema must change together with kSchema. If
        // they differed, a store written here would be taken for a foreign file at the next
        // opening and moved aside.
        if (text(0) == "table" && text(1) == "store_values" && text(2) == kStoredSchema) {
            hasTable = true;
            continue;
        }
        return "not a store: it holds " + utf8::sanitized(text(0) + " " + text(1));
    }
    // An empty schema is a file just created, or one whose table was never made; open() creates
    // the table afterwards.
    if (!hasTable) return std::nullopt;
    // Keys and texts end up in JSON and on screen: they must be text.
    Statement rows(db, "SELECT key, kind, value FROM store_values");
    if (!rows.ok()) return "cannot read its values: " + std::string(sqlite3_errmsg(db));
    while (sqlite3_step(rows.get()) == SQLITE_ROW) {
        sqlite3_stmt* r = rows.get();
        auto bytes = [&](int col) {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(r, col));
            // The text is fetched before its length, because sqlite3_column_text may convert the
            // value and the length must be that of the converted bytes.
            return std::string_view(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(r, col)));
        };
        if (sqlite3_column_type(r, 0) != SQLITE_TEXT) return std::string("a key is not text");
        if (!utf8::valid(bytes(0))) return std::string("a key is not valid UTF-8");
        // Kind 0 is the string type of StoreValue; the other kinds are not read as text, so they
        // are not tested here.
        if (sqlite3_column_int(r, 1) == 0 && !utf8::valid(bytes(2)))
            return "the text of \"" + std::string(bytes(0)) + "\" is not valid UTF-8";
    }
    return std::nullopt;
}

}  // namespace

struct Store::Db {
    sqlite3* handle = nullptr;
    // SQLite keeps its old journal when the file system cannot share a WAL's memory;
    // only in WAL mode is a commit not yet synced safe from damage.
    bool wal = false;
    // SQLite can hand back a handle even when opening failed, so it is closed here in either case;
    // a null handle is accepted.
    ~Db() { sqlite3_close_v2(handle); }
    std::string error() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }
    int exec(const char* sql) { return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr); }
};

// Flushes the write-ahead log to the disk on its own thread, once for any number of
// commits asked for while it was busy. Syncing the log is enough: a commit writes
// nothing else, and a checkpoint syncs what it moves.
class Store::DiskSync {
public:
    explicit DiskSync(fs::path log) : log_(std::move(log)), thread_([this] { loop(); }) {}
    ~DiskSync() {
        {
            std::lock_guard lock(mutex_);
            // Set under the mutex, so the change cannot fall between the thread's test of the
            // flags and its wait, where the wake-up would be lost and join() would hang.
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();  // a sync asked for still runs first
    }
    void request() {
        {
            std::lock_guard lock(mutex_);
            requested_ = true;
        }
        wake_.notify_one();
    }

private:
    void loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return requested_ || stopping_; });
            // Tests for a request first, not for stopping: when both flags are set, the sync runs
            // and the loop comes back here to end.
            if (!requested_) return;
            // Cleared before the sync starts. A commit made while fsync runs sets it again and
            // gets another pass; clearing it afterwards would drop that request.
            requested_ = false;
            // The lock is released during the sync so that request() does not wait for the disk.
            lock.unlock();
            sync();
            lock.lock();
        }
    }
    void sync() const {
        // Opened anew for each sync, since the log can be removed and created again between two of
        // them.
        const int fd = ::open(log_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;  // checkpointed and removed: its commits are in the database file
        if (::fsync(fd) != 0) warn("cannot sync " + log_.string() + ": " + std::strerror(errno));
        ::close(fd);
    }

    fs::path log_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool stopping_ = false;
    // Declared last, so the mutex, the condition and both flags exist before the thread starts to
    // use them.
    std::thread thread_;
};

Store::Store(fs::path file) : file_(std::move(file)) { open(); }

// The sync thread ends, with a last sync, before the database closes.
Store::~Store() { diskSync_.reset(); }

// Runs as a chain of steps that go on only while `problem` is empty. The first failure fills it,
// and `damaged` then decides between moving the file aside and working in memory.
void Store::open() {
    std::error_code ec;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ec);

    auto db = std::make_unique<Db>();
    int rc = sqlite3_open_v2(file_.c_str(), &db->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string problem;
    bool damaged = false;
    auto fail = [&](int code, const std::string& what) {
        // Reads the connection's latest error, so it has to be called before any other SQLite call
        // replaces that message.
        damaged = isDamage(code);
        problem = what + ": " + db->error();
    };
    if (rc != SQLITE_OK) fail(rc, "cannot open");
    // Checked before anything is written, so a damaged file is moved aside as it was.
    if (problem.empty()) {
        // Waits up to 2000 ms for a lock held by another connection before a call gives up as
        // busy.
        sqlite3_busy_timeout(db->handle, 2000);
        Statement check(db->handle, "PRAGMA quick_check");
        if (!check.ok()) {
            fail(check.prepareCode(), "cannot check");
        } else if ((rc = sqlite3_step(check.get())) != SQLITE_ROW) {
            fail(rc, "cannot check");
        } else if (std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0)), "ok") != 0) {
            damaged = true;
            problem = std::string("damaged: ") + reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        }
    }
    if (problem.empty()) {
        if (auto why = foreignContent(db->handle)) {
            damaged = true;
            problem = *why;
        }
    }
    // WAL with full syncs: a commit is on the disk when it returns.
    if (problem.empty()) {
        Statement mode(db->handle, "PRAGMA journal_mode=WAL");
        if (!mode.ok()) {
            fail(mode.prepareCode(), "cannot set up");
        } else if ((rc = sqlite3_step(mode.get())) != SQLITE_ROW) {
            fail(rc, "cannot set up");
        } else {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(mode.get(), 0));
            db->wal = name && std::strcmp(name, "wal") == 0;
        }
    }
    if (problem.empty() && (rc = db->exec("PRAGMA synchronous=FULL")) != SQLITE_OK) fail(rc, "cannot set up");
    if (problem.empty() && (rc = db->exec(kSchema)) != SQLITE_OK) fail(rc, "cannot create its table");

    if (problem.empty()) {
        db_ = std::move(db);
        return;
    }
    // Closes the connection before the file is renamed or given up.
    db.reset();
    if (damaged) {
        recoverFromDamage(problem);
        return;
    }
    openInMemory(problem);
}

void Store::openInMemory(const std::string& reason) {
    // Unusable for another reason (no permission, no space): keep running on memory.
    warn(file_.string() + " " + reason + "; values will not outlive this run");
    db_ = std::make_unique<Db>();
    // `wal` stays false for this connection, so setAll asks nothing of the sync thread while the
    // store is in memory.
    sqlite3_open(":memory:", &db_->handle);
    db_->exec(kSchema);
}

void Store::recoverFromDamage(const std::string& reason) {
    db_.reset();
    fs::path aside = asideName(file_);
    std::error_code ec;
    fs::rename(file_, aside, ec);
    if (ec) {
        openInMemory("is damaged (" + reason + ") and cannot be moved aside: " + ec.message());
        return;
    }
    // The side files go along under the new name. A log left behind would lie beside the fresh
    // database of the same name, and the moved file would lack the commits still in its log.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path side = file_;
        side += suffix;
        if (!fs::exists(side)) continue;
        fs::path sideAside = aside;
        sideAside += suffix;
        fs::rename(side, sideAside, ec);
    }
    movedAside_ = aside;
    warn(file_.string() + " is damaged (" + reason + "); moved it to " + aside.string() +
         " and started a fresh store");
    // The old name is free now, so this creates a new, empty database and passes through the same
    // checks.
    open();
}

std::optional<StoreValue> Store::get(std::string_view key) const {
    Statement st(db_->handle, kGet);
    if (!st.ok()) return std::nullopt;
    // A null pointer would be bound as SQL NULL, which equals no key; an empty view is therefore
    // bound as empty text. SQLITE_TRANSIENT makes SQLite take its own copy of the bytes.
    sqlite3_bind_text(st.get(), 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st.get()) != SQLITE_ROW) return std::nullopt;
    sqlite3_stmt* s = st.get();
    // The cases are positions in StoreValue: 0 string, 1 double, 2 int, 3 bool, 4 and 5 the
    // sequences of int and unsigned. Reordering the variant would misread files already written.
    switch (sqlite3_column_int(s, 0)) {
        case 0: {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            return StoreValue(std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 1))));
        }
        case 1:  // SQLite keeps not-a-number as NULL
            return StoreValue(sqlite3_column_type(s, 1) == SQLITE_NULL ? std::nan("") : sqlite3_column_double(s, 1));
        case 2: return StoreValue(static_cast<int>(sqlite3_column_int64(s, 1)));
        case 3: return StoreValue(sqlite3_column_int(s, 1) != 0);
        case 4:
            if (auto v = unpackSequence<int>(sqlite3_column_blob(s, 1), sqlite3_column_bytes(s, 1))) return StoreValue(*v);
            break;
        case 5:
            if (auto v = unpackSequence<unsigned>(sqlite3_column_blob(s, 1), sqlite3_column_bytes(s, 1)))
                return StoreValue(*v);
            break;
        default: break;
    }
    warn("value of \"" + std::string(key) + "\" in " + file_.string() + " is unreadable; read as absent");
    return std::nullopt;
}

// Runs one statement without a transaction of its own. The statement is finalized on return,
// before transaction() commits.
int Store::step(const char* sql, std::string_view key, const StoreValue* value) {
    Statement st(db_->handle, sql);
    if (!st.ok()) return st.prepareCode();
    sqlite3_stmt* s = st.get();
    // kClear has no parameter, so its key is not bound. A value is passed only with kSet, which
    // has ?2 and ?3.
    if (sqlite3_bind_parameter_count(s) >= 1)
        sqlite3_bind_text(s, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value) {
        sqlite3_bind_int(s, 2, static_cast<int>(value->index()));
        std::visit(
            [s](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>)
                    sqlite3_bind_text(s, 3, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
                else if constexpr (std::is_same_v<T, double>) sqlite3_bind_double(s, 3, v);
                else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, bool>)
                    sqlite3_bind_int64(s, 3, static_cast<sqlite3_int64>(v));
                else {
                    std::string blob = packSequence(v);
                    // An empty sequence still has a non-null data pointer, so it is stored as a
                    // blob of no bytes and not as NULL.
                    sqlite3_bind_blob(s, 3, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
                }
            },
            *value);
    }
    return sqlite3_step(s);
}

bool Store::write(const char* sql, std::string_view key, const StoreValue* value) {
    return transaction(key, [&] { return step(sql, key, value); });
}

// Succeeds only when body returns SQLITE_DONE and the commit goes through. After damage the file
// is replaced and body runs a second time on the fresh store, so it must be repeatable and must
// reach the connection through db_, which recovery has changed.
bool Store::transaction(std::string_view what, const std::function<int()>& body) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Takes the write lock at once, so waiting for another writer happens here and not halfway
        // through the body.
        int rc = db_->exec("BEGIN IMMEDIATE");
        if (rc == SQLITE_OK) {
            rc = body();
            if (rc == SQLITE_DONE) rc = db_->exec("COMMIT") == SQLITE_OK ? SQLITE_DONE : sqlite3_errcode(db_->handle);
        }
        if (rc == SQLITE_DONE) return true;
        // Copied before the rollback, which would replace the message.
        std::string why = db_->error();
        db_->exec("ROLLBACK");
        if (attempt == 0 && isDamage(rc)) {
            recoverFromDamage(why);
            continue;
        }
        warn("cannot write \"" + std::string(what) + "\" to " + file_.string() + ": " + why);
        return false;
    }
    return false;
}

bool Store::setAll(const std::vector<std::pair<std::string, StoreValue>>& values, Sync sync) {
    std::string what;
    for (const auto& [key, value] : values) what += (what.empty() ? "" : ", ") + key;
    // In WAL mode a commit without its sync is already safe from a kill of the process;
    // in any other, it is synced at once.
    const bool soon = sync == Sync::Soon && db_->wal && db_->exec("PRAGMA synchronous=NORMAL") == SQLITE_OK;
    const bool done = transaction(what, [&] {
        for (const auto& [key, value] : values)
            if (int rc = step(kSet, key, &value); rc != SQLITE_DONE) return rc;
        return SQLITE_DONE;
    });
    if (soon) {
        // Later writes count on FULL. This goes to the current db_, which may be a new connection
        // if the transaction recovered from damage.
        if (db_->exec("PRAGMA synchronous=FULL") != SQLITE_OK) warn("cannot sync every write again: " + db_->error());
        // The name is empty for a database in memory, which recovery may have switched to; there
        // is no log to sync then.
        const char* onDisk = sqlite3_db_filename(db_->handle, "main");
        if (done && onDisk && *onDisk) {
            // The path stays right after a recovery, because the fresh store takes the same file
            // name.
            if (!diskSync_) diskSync_ = std::make_unique<DiskSync>(fs::path(file_.string() + "-wal"));
            diskSync_->request();
        }
    }
    return done;
}

std::optional<fs::path> Store::copyAside(const std::string& reason) {
    fs::path aside = asideName(file_);
    // Writes a consistent copy that includes commits still in the log. It refuses a target that
    // already has content, hence the unused name from asideName.
    Statement st(db_->handle, "VACUUM INTO ?1");
    if (st.ok()) sqlite3_bind_text(st.get(), 1, aside.c_str(), -1, SQLITE_TRANSIENT);
    if (!st.ok() || sqlite3_step(st.get()) != SQLITE_DONE) {
        warn(file_.string() + " " + reason + "; could not keep a copy: " + db_->error());
        return std::nullopt;
    }
    warn(file_.string() + " " + reason + "; kept a copy in " + aside.string());
    return aside;
}

bool Store::set(std::string_view key, const StoreValue& value) { return write(kSet, key, &value); }

bool Store::remove(std::string_view key) { return write(kRemove, key, nullptr); }

bool Store::clear() { return write(kClear, {}, nullptr); }

std::vector<std::string> Store::keys() const {
    std::vector<std::string> out;
    Statement st(db_->handle, kKeys);
    // A failure to read gives an empty list, which the caller cannot tell from an empty store.
    if (!st.ok()) return out;
    while (sqlite3_step(st.get()) == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
    return out;
}

}  // namespace rt
