// What a store file can hold, read back: rows of any key, kind and value bytes written
// straight into the table (as a damaged or hostile file would have them), then opened,
// listed and turned into the robot's JSON. Also `store set`'s JSON for the same bytes.
// Opening moves unusable files aside; what it keeps must always print as JSON.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "orv/StatusJson.h"
#include "runtime/store/Store.h"

namespace {

// Input: records of [key length][key][kind][value type][value length][value].
void writeRows(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE store_values(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO store_values VALUES(?1, ?2, ?3)", -1, &st, nullptr);
    std::size_t pos = 0;
    auto take = [&](std::size_t n) {
        std::string out(reinterpret_cast<const char*>(data + pos), std::min(n, size - pos));
        pos += out.size();
        return out;
    };
    while (pos + 4 <= size) {
        const std::string key = take(data[pos++] % 16);
        if (pos + 3 > size) break;
        const int kind = static_cast<signed char>(data[pos++]) % 8;
        const int type = data[pos++] % 4;
        const std::string value = take(data[pos++] % 64);
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, kind);
        if (type == 0) sqlite3_bind_text(st, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        else if (type == 1) sqlite3_bind_blob(st, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        else if (type == 2) sqlite3_bind_int64(st, 3, static_cast<sqlite3_int64>(std::hash<std::string>{}(value)));
        else sqlite3_bind_null(st, 3);
        sqlite3_step(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // In memory where the machine has it: every store write is synced to the disk.
    static const auto dir = (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                       : std::filesystem::temp_directory_path()) /
                            ("gw-fuzz-store-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    writeRows(dir / "s.sqlite", data, size);
    {
        rt::Store store(dir / "s.sqlite");
        rt::Json out = rt::Json::object();
        for (const std::string& key : store.keys())
            if (auto v = store.get(key)) out[key] = orv::storeValueToJson(*v);
        (void)out.dump();  // throws on text that is not UTF-8: the store must not hand it out
    }
    try {
        const std::string text(reinterpret_cast<const char*>(data), size);
        for (const char* key : {"currentPath", "currentPathAccesMode", "userName"})
            (void)orv::storeValueFromJson(key, rt::Json::parse(text));
    } catch (const rt::Json::exception&) {
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
