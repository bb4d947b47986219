#pragma once
// A phone the desktop can reach, to which a made ringtone can be sent, and what
// became of a sending.
#include <filesystem>
#include <string>

namespace platform {

struct PhoneTarget {
    enum class Kind {
        kde_connect,  // paired and reachable over KDE Connect
        mtp,          // a storage of a phone the desktop mounted over MTP (gvfs)
    };
    Kind kind = Kind::kde_connect;
    // For the user: the device's name (with the storage's when a phone has several).
    std::string name;
    // KDE Connect: the device's id.
    std::string id;
    // MTP: the storage's folder in the desktop's mount, and the same place as
    // a location the desktop's file tools take ("mtp://HOST/STORAGE").
    std::filesystem::path folder;
    std::string uri;
};

struct SendResult {
    enum class Failure {
        none,
        no_file,     // the ringtone to send is not there
        no_program,  // the desktop tool is not installed
        timed_out,   // the tool did not answer in time
        refused,     // the tool reported a failure (detail says what it said)
        exists,      // the phone already holds a file of that name; it is kept
        no_folder,   // the phone's ringtone folder could not be made
    };
    Failure failure = Failure::none;
    // What the tool said about a failure (its last line of errors), UTF-8.
    std::string detail;

    bool ok() const { return failure == Failure::none; }
};

}  // namespace platform
