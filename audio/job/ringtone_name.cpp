/*
 * Picks a free name for a new file by trying numbered candidates and creating each one
 * exclusively, so a name is claimed by the act of creating it.
 */
#include "audio/job/ringtone_name.h"

#include "host/fs/file.h"
#include "platform/services/file_system.h"
#include "platform/services/path_macros.h"

namespace audio {

using platform::extension;
}  // namespace audio

namespace audio {

Claim claim_file(const std::u16string& path) {
    host::File file;
    if (file.open(path, host::File::Access::write, host::File::Disposition::create_new))
        return Claim::claimed;
    // create_new fails on an existing file; whether the path exists then tells a taken name apart
    // from one that cannot be created.
    return platform::exists(path) ? Claim::taken : Claim::failed;
}

Claim claim_ringtone_path(const std::u16string& folder, const std::u16string& base,
                          const std::u16string& extension, std::u16string& path) {
    std::u16string prefix = platform::join(platform::expand_path_macros(folder), base);
    const std::u16string first = u"_001." + extension;
    // With extension "mp3", first has 8 characters. The prefix is cut to 246, the '~' and '_' make
    // 248, and three digits plus ".mp3" end at 255.
    if (prefix.size() + first.size() >= 256) {
        // Every candidate then has 255 characters.
        prefix.resize(first.size() < 254 ? 254 - first.size() : 0);
        prefix += u'~';
    }
    prefix += u'_';
    for (int i = 1; i <= 999; ++i) {
        // For example, i = 42 gives "042".
        const char16_t number[] = {char16_t(u'0' + i / 100), char16_t(u'0' + i / 10 % 10),
                                   char16_t(u'0' + i % 10), 0};
        const std::u16string candidate = prefix + number + u"." + extension;
        const Claim claim = claim_file(candidate);
        // Only a taken name moves on to the next number; a failure ends the search at once.
        if (claim == Claim::taken) continue;
        if (claim == Claim::claimed) path = candidate;
        return claim;
    }
    return Claim::taken;
}

}  // namespace audio
