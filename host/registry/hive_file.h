#pragma once
// The one hive of this process, kept in step with its file (see registry.h).
#include <functional>
#include <mutex>

#include "host/registry/reg_format.h"

namespace host::reg {

class HiveFile {
public:
    static HiveFile& instance();

    // Runs a query on the latest content of the file.
    template <typename F>
    auto read(F&& query) {
        std::lock_guard lock(mutex_);
        refresh();
        return query(hive_);
    }

    // Applies a change to the latest content under the inter-process lock and
    // writes the file when the change says it changed something (returns true).
    // False when the file could not be written; the hive then stays as the file has it.
    bool modify(const std::function<bool(Hive&)>& change);

private:
    struct Stamp {
        bool exists = false;
        unsigned long device = 0, inode = 0;
        long long size = 0, mtime_ns = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stamp_of_file();
    void refresh();
    void load();
    bool write(const Hive& hive);

    std::mutex mutex_;
    Hive hive_;
    Stamp stamp_;
    bool loaded_ = false;
};

}  // namespace host::reg
