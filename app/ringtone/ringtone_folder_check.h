#pragma once
// Whether a ringtone can be saved in a folder, and if not, why, so that the
// name form says "<folder> cannot be used: <reason>" instead of proposing a
// name nobody can save. The folder is made when missing (with its parents, as
// saving would), and a file is created and removed in it to learn what the
// system allows. User-interface thread (it touches the disk briefly).
#include <string_view>

namespace app {

struct FolderProblem {
    enum class Reason {
        none,
        not_a_folder,   // a file is in its place (or in a parent's place)
        no_permission,  // the user may not make or write it
        read_only,      // it lies on a read-only file system
        disk_full,      // no room left on its disk (or over the user's quota)
        other,          // anything else; error says what
    };
    Reason reason = Reason::none;
    int error = 0;  // the errno behind the reason

    bool ok() const { return reason == Reason::none; }
};

FolderProblem check_ringtone_folder(std::u16string_view device_folder);

// The reason an errno from making or writing a folder stands for.
FolderProblem::Reason folder_reason_of(int error);

}  // namespace app
