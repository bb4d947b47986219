/*
 * Joins the expanded folder and base, trims an over-long prefix, then tries numbers 1 to 999 in
 * order and stops at the first name that does not exist.
 */
#include "tools/tunelathe_cut/ringtone_name.h"

#include "platform/file_system.h"
#include "platform/path_macros.h"

namespace cut {

std::u16string unique_ringtone_path(const std::u16string& folder, const std::u16string& base,
                                    const std::u16string& extension) {
    std::u16string prefix = join(expand_path_macros(folder), base);
    const std::u16string first = u"_001." + extension;
    if (prefix.size() + first.size() >= 256) {
        // Every candidate then has 255 characters.
        prefix.resize(first.size() < 254 ? 254 - first.size() : 0);
        prefix += u'~';
    }
    prefix += u'_';
    std::u16string candidate;
    for (int i = 1; i <= 999; ++i) {
        std::u16string number;
        // Digits of i, most significant first; the next line pads to three, so 7 becomes "007".
        for (int v = i; v > 0; v /= 10) number.insert(number.begin(), char16_t(u'0' + v % 10));
        number.insert(0, 3 - number.size(), u'0');
        candidate = prefix + number + u"." + extension;
        if (!exists(candidate)) break;
    }
    return candidate;
}

}  // namespace cut
