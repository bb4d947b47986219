/*
 * Finds phones by asking KDE Connect first and then appending the MTP storages found under the
 * gvfs folder. Sending checks the file on the host, then dispatches on the target's kind to the
 * matching sender.
 */
#include "platform/phone/send_to_phone.h"

#include "host/fs/device_path.h"
#include "host/fs/file_attributes.h"
#include "platform/phone/kde_connect.h"
#include "platform/phone/mtp_mount.h"

namespace platform {

std::vector<PhoneTarget> find_phones() {
    std::vector<PhoneTarget> phones = kde_connect_devices();
    for (PhoneTarget& storage : mtp_storages(gvfs_folder())) phones.push_back(std::move(storage));
    return phones;
}

SendResult send_to_phone(const PhoneTarget& target, std::u16string_view file) {
    const std::filesystem::path host_file = host::to_host_path(file);
    const uint32_t attributes = host::host_file_status(host_file).attributes;
    // A missing or unreadable path and a folder both fail as no_file before any tool is run.
    if (attributes == host::INVALID_FILE_ATTRIBUTES ||
        (attributes & host::FILE_ATTRIBUTE_DIRECTORY))
        return {SendResult::Failure::no_file, ""};
    switch (target.kind) {
        case PhoneTarget::Kind::kde_connect:
            return kde_connect_share(target, host_file.string());
        case PhoneTarget::Kind::mtp:
            return mtp_copy(target, host_file.string());
    }
    // Reached only for a kind value outside the two enumerators; it is reported as refused with no
    // detail.
    return {SendResult::Failure::refused, ""};
}

}  // namespace platform
