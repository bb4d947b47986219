// The registry file is text a person may edit: any bytes must load without
// harm, and what loads must write back to a form that loads the same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/registry/reg_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const host::reg::Hive hive =
        host::reg::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string once = host::reg::serialize(hive);
    if (host::reg::serialize(host::reg::parse(once)) != once) std::abort();
    return 0;
}
