/*
 * Reads MANIFEST.tsv from the test data directory into rows, skipping its header line, and pulls
 * the container, codec, channel count, rate and optional duration out of a row's ffprobe text with
 * one regular expression.
 */
#include "manifest_rows.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace manifest {

std::vector<Row> rows() {
    std::vector<Row> result;
    std::ifstream in(std::filesystem::path(TL_TESTDATA_DIR) / "MANIFEST.tsv");
    std::string line;
    std::getline(in, line);  // the column names
    while (std::getline(in, line)) {
        std::vector<std::string> cols;
        std::stringstream ss(line);
        for (std::string col; std::getline(ss, col, '\t');) cols.push_back(col);
        // Lines with fewer than eight tab-separated columns are dropped; column 0 is the file, 6
        // what ffprobe saw, 7 the validity, and a ninth, when present, the notes.
        if (cols.size() >= 8)
            result.push_back({cols[0], cols[6], cols[7], cols.size() > 8 ? cols[8] : ""});
    }
    return result;
}

std::optional<Probe> probe_of(const std::string& what) {
    // Searched anywhere in the text and built once: "mp4/aac, 2 ch, 44100 Hz, 12.5 s" gives mp4,
    // aac, 2, 44100 and 12.5, while a text without the duration still matches with group 6
    // unmatched.
    static const std::regex re(R"((\w+)/(\w+), (\d+) ch, (\d+) Hz(, ([\d.]+) s)?)");
    std::smatch m;
    if (!std::regex_search(what, m, re)) return std::nullopt;
    Probe p{m[1], m[2], std::stoi(m[3]), std::stoi(m[4]), std::nullopt};
    if (m[6].matched) p.seconds = std::stod(m[6]);
    return p;
}

}  // namespace manifest
