/*
 * Computes the executable's names once and expands a leading path macro into a device path.
 * app_names holds a function-local static built from get_app_path on first use, so the three name
 * accessors share one lookup. expand_path_macros draws on those names and on special folders,
 * which are fetched again on each call.
 */
#include "platform/services/path_macros.h"

#include "host/fs/module.h"
#include "host/fs/special_folder.h"
#include "platform/services/log.h"

namespace platform {

namespace {

constexpr size_t kMaxPath = 1024;

struct AppNames {
    std::u16string full_name, path, name;

    // full_name is declared first, so it is already set when split_app_full_name reads it in the
    // body.
    AppNames() : full_name(get_app_path()) { split_app_full_name(full_name, path, name); }
};

const AppNames& app_names() {
    static const AppNames names;
    return names;
}

}  // namespace

void split_app_full_name(std::u16string_view full_name, std::u16string& path,
                         std::u16string& name) {
    // Both separators are searched and the later one wins, e.g. "\a/b\c.exe" cuts at the last "\"
    // into path "\a/b" and name "c.exe".
    const size_t back = full_name.rfind(u'\\'), slash = full_name.rfind(u'/');
    size_t cut = std::u16string_view::npos;
    if (back != std::u16string_view::npos) cut = back;
    if (slash != std::u16string_view::npos && (cut == std::u16string_view::npos || slash > cut))
        cut = slash;
    if (cut == std::u16string_view::npos) {
        path.clear();
        name = full_name;
    } else {
        path = full_name.substr(0, cut);
        name = full_name.substr(cut + 1);
    }
}

const std::u16string& app_full_name() {
    return app_names().full_name;
}
const std::u16string& app_path() {
    return app_names().path;
}
const std::u16string& app_name() {
    return app_names().name;
}

std::u16string get_app_path() {
    std::u16string path = host::module_file_name();
    // report_fatal_error does not return, so an overlong path never reaches a caller.
    if (path.size() >= kMaxPath)
        report_fatal_error(u"get_app_path()", u"path is more then MAX_PATH long");
    return path;
}

std::u16string get_special_folder(int csidl) {
    std::u16string path = host::special_folder_path(csidl);
    // An overlong folder path is cut to 1023 characters here instead of being fatal.
    if (path.size() >= kMaxPath) path.resize(kMaxPath - 1);
    return path;
}

std::u16string expand_path_macros(std::u16string_view path) {
    struct Macro {
        std::u16string_view text;
        std::u16string (*value)();
    };
    static const Macro macros[] = {
        {u"%app_full_name%", [] { return app_full_name(); }},
        {u"%app_path%", [] { return app_path(); }},
        {u"%app_name%", [] { return app_name(); }},
        {u"%my_documents%", [] { return get_special_folder(host::CSIDL_PERSONAL); }},
        {u"%windows%", [] { return get_special_folder(host::CSIDL_WINDOWS); }},
        {u"%startup%", [] { return get_special_folder(host::CSIDL_STARTUP); }},
        {u"%programs%", [] { return get_special_folder(host::CSIDL_PROGRAMS); }},
        {u"%start_menu%", [] { return get_special_folder(host::CSIDL_STARTMENU); }},
        {u"%program_files%", [] { return get_special_folder(host::CSIDL_PROGRAM_FILES); }},
    };
    std::u16string result;
    size_t skip = 0;
    for (const Macro& m : macros) {
        // Only a macro at position 0 counts: "a/%app_path%" stays text and comes out as
        // "a\%app_path%".
        if (path.substr(0, m.text.size()) == m.text) {
            result += m.value();
            skip += m.text.size();
        }
    }
    // The folder values carry no trailing separator, so in "%app_path%/data/x" the slash supplies
    // it and the result is app_path() + "\data\x".
    for (size_t i = skip; i < path.size(); ++i) result.push_back(path[i] == u'/' ? u'\\' : path[i]);
    return result;
}

}  // namespace platform
