// skinc: the skin compiler.
//   skinc SOURCE.json -o OUT.skin           compile a skin source
//   skinc SOURCE.json --zip -o OUT.zip      compile and pack the skin with its
//                                            pictures (found beside the source,
//                                            or in --pictures DIR) as a stored ZIP
//   skinc --dump SKIN [-o OUT.json]         print a binary skin (plain or in a
//                                            stored ZIP) as source
//   skinc --check SKIN [--screen WxH]       load a skin with the real loader and
//                                            report what it holds
//   skinc --render SKIN FORM -o OUT.png [--screen WxH] [--device NAME] [--lang FILE]
//                                            build the form with the form engine on
//                                            the headless screen and save the screen
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "host/core/text.h"
#include "host/fs/atomic_file.h"
#include "skin/file/skin_image_reader.h"
#include "tools/skinc/skin_check.h"
#include "tools/skinc/skin_packer.h"
#include "tools/skinc/skin_reader.h"
#include "tools/skinc/skin_render.h"
#include "tools/skinc/skin_writer.h"
#include "tools/skinc/source_printer.h"
#include "tools/skinc/source_reader.h"
#include "tools/skinc/zip_writer.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    enum class Mode { compile, zip, dump, check, render } mode = Mode::compile;
    std::string input;
    std::string form;  // --render's second argument
    std::string output;
    std::string pictures;
    std::string device;
    std::string language;
    int screen_width = 480;
    int screen_height = 640;
};

int usage() {
    std::cerr << "usage: skinc SOURCE.json -o OUT.skin\n"
                 "       skinc SOURCE.json --zip [--pictures DIR] -o OUT.zip\n"
                 "       skinc --dump SKIN [-o OUT.json]\n"
                 "       skinc --check SKIN [--screen WIDTHxHEIGHT]\n"
                 "       skinc --render SKIN FORM -o OUT.png [--screen WIDTHxHEIGHT]\n"
                 "             [--device NAME] [--lang FILE]\n";
    return 2;
}

bool parse_arguments(int argc, char** argv, Options& o) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "--zip")
            o.mode = Options::Mode::zip;
        else if (a == "--dump")
            o.mode = Options::Mode::dump;
        else if (a == "--check")
            o.mode = Options::Mode::check;
        else if (a == "--render")
            o.mode = Options::Mode::render;
        else if (a == "--device" && has_value)
            o.device = argv[++i];
        else if (a == "--lang" && has_value)
            o.language = argv[++i];
        else if (a == "-o" && has_value)
            o.output = argv[++i];
        else if (a == "--pictures" && has_value)
            o.pictures = argv[++i];
        else if (a == "--screen" && has_value) {
            if (std::sscanf(argv[++i], "%dx%d", &o.screen_width, &o.screen_height) != 2)
                return false;
        } else if (!a.empty() && a[0] == '-')
            return false;
        else
            positional.push_back(a);
    }
    // --render takes the skin and the form; every other mode one input.
    const std::size_t wanted = o.mode == Options::Mode::render ? 2 : 1;
    if (positional.size() != wanted) return false;
    o.input = positional[0];
    if (wanted == 2) o.form = positional[1];
    if (o.mode == Options::Mode::render) return !o.form.empty() && !o.output.empty();
    return o.mode == Options::Mode::dump || o.mode == Options::Mode::check || !o.output.empty();
}

bool read_file(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Replaced in one step, so a failed run never leaves a file that looks finished.
bool write_file(const std::string& path, const void* data, std::size_t size) {
    return host::write_file_atomically(path, {static_cast<const char*>(data), size});
}

int fail(const std::string& message) {
    std::cerr << "skinc: " << message << "\n";
    return 1;
}

int compile(const Options& o) {
    std::string text;
    if (!read_file(o.input, text)) return fail("cannot read " + o.input);
    skinc::SkinSource skin;
    std::string error;
    if (!skinc::read_source(text, o.input, skin, error)) return fail(error);
    std::vector<std::uint8_t> image;
    if (!skinc::write_skin(skin, image, error)) return fail(o.input + ": " + error);
    if (o.mode == Options::Mode::compile) {
        if (!write_file(o.output, image.data(), image.size()))
            return fail("cannot write " + o.output);
        return 0;
    }
    std::vector<skinc::ZipEntry> entries;
    const std::string skin_name = fs::path(o.output).stem().string() + ".skin";
    entries.push_back({skin_name, std::move(image)});
    const fs::path folder =
        o.pictures.empty() ? fs::path(o.input).parent_path() : fs::path(o.pictures);
    if (!skinc::gather_pictures(skin, folder.empty() ? fs::path(".") : folder, entries, error))
        return fail(o.input + ": " + error);
    std::vector<std::uint8_t> archive;
    if (!skinc::write_stored_zip(entries, archive, error)) return fail(error);
    if (!write_file(o.output, archive.data(), archive.size()))
        return fail("cannot write " + o.output);
    return 0;
}

int dump(const Options& o) {
    std::string bytes;
    if (!read_file(o.input, bytes)) return fail("cannot read " + o.input);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::vector<std::uint8_t> image = skinner::skin_image_from_bytes({data, bytes.size()});
    skinc::SkinSource skin;
    std::string error;
    if (!skinc::read_skin(image, skin, error)) return fail(o.input + ": " + error);
    const std::string text = skinc::print_source(skin);
    if (o.output.empty()) {
        std::cout << text;
        return std::cout.good() ? 0 : 1;
    }
    if (!write_file(o.output, text.data(), text.size())) return fail("cannot write " + o.output);
    return 0;
}

int render(const Options& o) {
    skinc::RenderRequest request;
    request.skin = o.input;
    request.form = o.form;
    request.output = o.output;
    request.screen = {o.screen_width, o.screen_height};
    request.device = o.device;
    request.language = o.language;
    return skinc::render_form(request, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse_arguments(argc, argv, o)) return usage();
    switch (o.mode) {
        case Options::Mode::compile:
        case Options::Mode::zip:
            return compile(o);
        case Options::Mode::dump:
            return dump(o);
        case Options::Mode::check:
            return skinc::check_skin(fs::absolute(o.input).string(),
                                     {o.screen_width, o.screen_height}, std::cout);
        case Options::Mode::render:
            return render(o);
    }
    return 2;
}
