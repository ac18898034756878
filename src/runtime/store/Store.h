#pragma once
// A typed key-value store kept in one SQLite database file. Values keep their type
// across restarts. Every set is a committed, fully synced transaction when it
// returns: killing the process afterwards cannot lose it. A set asked to reach the
// disk soon is committed as well (a kill cannot lose it either), but its wait for
// the disk is left to a thread of the store's own: only a power cut or a crash of the
// system in the few milliseconds after it can lose it, and never damage the file.
//
// A damaged file is moved aside (a warning on stderr names both files) and a fresh
// store starts in its place, so the app keeps running.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rt {

using StoreValue = std::variant<std::string, double, int, bool, std::vector<int>, std::vector<unsigned>>;

class Store {
public:
    explicit Store(std::filesystem::path file);  // opens or creates; creates its folder
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    std::optional<StoreValue> get(std::string_view key) const;
    // False (with a warning) when the write did not reach the disk.
    bool set(std::string_view key, const StoreValue& value);
    enum class Sync { Now, Soon };
    // Several values in one transaction: all of them reach the disk, or none. Soon
    // is for what is saved at every step of the reader's way, where a wait for the
    // disk would hold a frame: committed at once and synced by the store's own thread
    // just after (a kill cannot lose it; a power cut in those milliseconds can). Where
    // the store cannot keep a write-ahead log, Soon syncs at once, as Now does.
    bool setAll(const std::vector<std::pair<std::string, StoreValue>>& values, Sync sync = Sync::Now);
    bool remove(std::string_view key);
    bool clear();  // every key
    std::vector<std::string> keys() const;  // in key order

    // Keeps a copy of the whole store beside it (named like a damaged file) before the
    // caller discards values it cannot use; the warning names the copy and the reason.
    std::optional<std::filesystem::path> copyAside(const std::string& reason);

    const std::filesystem::path& file() const { return file_; }
    // Where a damaged file found at opening (or later) was moved, if one was.
    const std::optional<std::filesystem::path>& movedAside() const { return movedAside_; }

private:
    struct Db;
    class DiskSync;
    void open();
    void recoverFromDamage(const std::string& reason);
    void openInMemory(const std::string& reason);
    bool write(const char* sql, std::string_view key, const StoreValue* value);
    int step(const char* sql, std::string_view key, const StoreValue* value);  // an SQLite code
    bool transaction(std::string_view what, const std::function<int()>& body);

    std::filesystem::path file_;
    std::unique_ptr<Db> db_;
    std::unique_ptr<DiskSync> diskSync_;  // started by the first set asked to reach the disk soon
    std::optional<std::filesystem::path> movedAside_;
};

}  // namespace rt
