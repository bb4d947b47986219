#pragma once
// The device registry: a hive of keys and typed values kept in one readable
// ".reg" text file, TUNELATHE_CONFIG_HOME/registry.reg (see host/core/environment.h).
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\YELK]
//   "Log"=dword:00000001
//   "Sound"="\\My Documents\\ring.mp3"
//
// A person may edit the file while the program runs: every query checks whether
// it changed and reads it again. Every change locks the file against other
// processes (flock on registry.lock beside it), reads the latest content, applies
// the change and replaces the file atomically (temporary file, then rename), so
// two processes never lose each other's changes and a crash never leaves half a
// file. Key and value names are compared without regard to case and keep the
// spelling they were created with.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace host {

enum RegistryRoot : uint32_t {
    HKEY_CLASSES_ROOT = 0x80000000u,
    HKEY_CURRENT_USER = 0x80000001u,
    HKEY_LOCAL_MACHINE = 0x80000002u,
    HKEY_USERS = 0x80000003u,
};

enum RegistryType : uint32_t {
    REG_NONE = 0,
    REG_SZ = 1,
    REG_EXPAND_SZ = 2,
    REG_BINARY = 3,
    REG_DWORD = 4,
    REG_MULTI_SZ = 7,
};

// Answers of the registry calls.
enum RegistryResult : int32_t {
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_ACCESS_DENIED = 5,
    ERROR_INVALID_HANDLE = 6,
    ERROR_WRITE_FAULT = 29,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_MORE_DATA = 234,
};

// Access masks.
constexpr uint32_t KEY_QUERY_VALUE = 0x0001;
constexpr uint32_t KEY_SET_VALUE = 0x0002;
constexpr uint32_t KEY_READ = 0x20019;
constexpr uint32_t KEY_ALL_ACCESS = 0xF003F;

// The hive's file.
std::filesystem::path registry_file();

// An open key. Opening never holds the file open; every call goes to the hive.
class RegistryKey {
public:
    RegistryKey() = default;

    // Opens the key under a root, creating it (and its parents) when missing.
    int32_t create(uint32_t root, std::u16string_view sub_key, uint32_t access);
    void close() { open_ = false; }
    bool is_open() const { return open_; }

    // Copies the value's data into data (when not null) and reports its type and
    // size. A buffer smaller than the data gives ERROR_MORE_DATA with the size
    // needed; a missing value gives ERROR_FILE_NOT_FOUND.
    int32_t query_value(std::u16string_view name, uint32_t* type, void* data, uint32_t* size) const;
    int32_t set_value(std::u16string_view name, uint32_t type, const void* data, uint32_t size);
    int32_t delete_value(std::u16string_view name);

private:
    uint32_t root_ = 0;
    std::u16string path_;
    uint32_t access_ = 0;
    bool open_ = false;
};

}  // namespace host
