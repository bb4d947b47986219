#pragma once
// The hive in memory and its ".reg" text form. Parsing is forgiving: the file is
// meant to be edited by hand, so lines it cannot understand are skipped and
// never stop the rest from loading.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host::reg {

struct Value {
    std::u16string name;  // empty for the key's default value ("@")
    uint32_t type = 0;
    std::vector<uint8_t> data;
};

struct Key {
    std::u16string path;  // full path with the root name, "HKEY_CURRENT_USER\Software"
    std::vector<Value> values;

    Value* find(std::u16string_view name);
    // Removes the value; false when there is none.
    bool erase(std::u16string_view name);
};

struct Hive {
    std::vector<Key> keys;

    Key* find(std::u16string_view path);
    // Finds the key or adds it and every missing parent; returns the key.
    Key& create(std::u16string_view path);
};

// Reads UTF-8 text (with or without its byte-order mark) or UTF-16LE with FF FE.
Hive parse(std::string_view bytes);
// Writes UTF-8 text with the usual header, one section per key.
std::string serialize(const Hive& hive);

// The root name of a root key, or empty.
std::u16string_view root_name(uint32_t root);

}  // namespace host::reg
