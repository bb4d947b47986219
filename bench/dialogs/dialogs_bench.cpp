// The file browser opening a folder of 10,000 files (5,000 of them audio) and
// sorting it (goal under 100 ms to the frame: the listing is the part that
// grows with the folder); a language switch re-reading every text of an open
// name form and repainting it (goal under 50 ms); a typed character in the
// edit box to the composed screen (goal under one 16 ms frame).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/browser/folder_listing.h"
#include "app/dialogs/form_save.h"
#include "app/language/language.h"
#include "host/display/automation.h"
#include "host/display/display.h"
#include "host/fs/module.h"
#include "host/window/window.h"
#include "skin/controls/standard_controls.h"
#include "skin/properties/properties.h"
#include "tools/skinc/skin_writer.h"
#include "tools/skinc/source_reader.h"

namespace {

namespace fs = std::filesystem;

// A scratch device root holding the dialog forms' skin and a big folder.
class Scratch {
public:
    Scratch() {
        dir_ = fs::temp_directory_path() / ("tunelathe-bench-dialogs-" + std::to_string(getpid()));
        fs::create_directories(dir_ / "Big");
        setenv("TUNELATHE_ROOT", dir_.c_str(), 1);
        setenv("TUNELATHE_CONFIG_HOME", dir_.c_str(), 1);
        for (int i = 0; i < 10000; ++i)
            std::ofstream(dir_ / "Big" / ("Song " + std::to_string(i) + (i % 2 ? ".mp3" : ".txt")));
        const fs::path source = fs::path(TL_SOURCE_DIR) / "skins" / "dialogs";
        // The pictures are drawn from SVG sources by the build.
        for (const auto& e : fs::directory_iterator(TL_DIALOGS_PICTURES))
            fs::copy_file(e.path(), dir_ / e.path().filename());
        std::ifstream in(source / "dialogs_forms.json");
        std::stringstream text;
        text << in.rdbuf();
        skinc::SkinSource skin;
        std::string error;
        std::vector<std::uint8_t> image;
        if (!skinc::read_source(text.str(), "dialogs_forms.json", skin, error) ||
            !skinc::write_skin(skin, image, error)) {
            std::fprintf(stderr, "dialogs_forms.json: %s\n", error.c_str());
            std::exit(1);
        }
        std::ofstream(dir_ / "dialogs.skin", std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()),
                   static_cast<std::streamsize>(image.size()));
        // A second language beside the program.
        language_ = host::module_host_path().parent_path() / "Deutsch.lng";
        std::ofstream(language_) << "txtOk OK\nCancel Abbrechen\nEmpty_name Bitte einen Namen\n";
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
        fs::remove(language_, ec);
    }

private:
    fs::path dir_;
    fs::path language_;
};

Scratch& scratch() {
    static Scratch s;
    return s;
}

void BM_OpenFolderOf10000Files(benchmark::State& state) {
    scratch();
    app::FolderListing list;
    for (auto _ : state) {
        list.open(u"\\Big");
        benchmark::DoNotOptimize(list.entries().size());
    }
    state.counters["entries"] = static_cast<double>(list.entries().size());
}
BENCHMARK(BM_OpenFolderOf10000Files)->Unit(benchmark::kMillisecond);

struct OpenForm {
    OpenForm() {
        scratch();
        std::string reason;
        if (!host::open_display(host::DisplayKind::headless, {480, 640}, &reason)) std::exit(1);
        skinner::register_standard_controls();
        properties = std::make_unique<skinner::Properties>(u"\\dialogs.skin", host::Size{480, 640},
                                                           host::Size{0, 0});
        app::load_language_by_name(*properties, u"English");
        form =
            std::make_unique<app::FormSave>(nullptr, *properties, u"Save in", u"song_001", u"\\");
        host::set_foreground_window(form->window());
        host::pump_until_idle();
    }
    std::unique_ptr<skinner::Properties> properties;
    std::unique_ptr<app::FormSave> form;
};

void BM_SwitchLanguageWithAFormOpen(benchmark::State& state) {
    OpenForm open;
    bool german = false;
    for (auto _ : state) {
        german = !german;
        app::load_language_by_name(*open.properties, german ? u"Deutsch" : u"English");
        host::pump_until_idle();
        benchmark::DoNotOptimize(host::compose_screen());
    }
}
BENCHMARK(BM_SwitchLanguageWithAFormOpen)->Unit(benchmark::kMillisecond);

void BM_TypedCharacterToFrame(benchmark::State& state) {
    OpenForm open;
    for (auto _ : state) {
        host::run_automation_command("type a");
        benchmark::DoNotOptimize(host::compose_screen());
        if (open.form->edit().text().size() > 200) open.form->edit().set_text(u"");
    }
}
BENCHMARK(BM_TypedCharacterToFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
