// svgpic IN.png OUT_BASE: splits an RGBA PNG (an SVG rendered by rsvg-convert)
// into OUT_BASE.png, the colour, and OUT_BASE_8.png, the alpha as a grey
// picture: the pair the skin engine loads as one picture with an alpha mask.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/gfx/png_writer.h"
#include "tools/svgpic/alpha_split.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: svgpic IN.png OUT_BASE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    if (!in && !in.eof()) {
        std::fprintf(stderr, "svgpic: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string reason;
    const auto split = svgpic::split_png(bytes, &reason);
    if (!split) {
        std::fprintf(stderr, "svgpic: %s: %s\n", argv[1], reason.c_str());
        return 1;
    }
    const std::string base = argv[2];
    if (!host::save_png(split->colour, base + ".png") ||
        !host::save_png(split->alpha, base + "_8.png")) {
        std::fprintf(stderr, "svgpic: cannot write %s.png or %s_8.png\n", base.c_str(),
                     base.c_str());
        return 1;
    }
    return 0;
}
