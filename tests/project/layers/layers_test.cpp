// The product code is layered, bottom to top: host, platform, then audio and
// skin side by side, then app; tools above them all. Every #include "..." of a
// product file must name its own layer or one below it, and the audio engine
// and the skin engine never include each other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The rank of each layer folder; audio and skin share theirs.
const std::map<std::string, int> kRank = {{"host", 0},  {"platform", 1}, {"audio", 2},
                                          {"skin", 2},  {"app", 3},      {"tools", 4}};

// "audio/job/x.h" -> "audio"; empty when the first folder is no layer.
std::string layer_of(const std::string& relative) {
    const std::string first = relative.substr(0, relative.find('/'));
    return kRank.count(first) ? first : std::string();
}

// Whether a file of layer `from` may include one of layer `to`.
bool allowed(const std::string& from, const std::string& to) {
    if (from != to && kRank.at(from) == kRank.at(to)) return false;  // audio <-> skin
    return kRank.at(to) <= kRank.at(from);
}

struct Violation {
    std::string file;
    std::string include;
};

std::vector<Violation> violations_under(const fs::path& root) {
    static const std::regex include_line(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Violation> found;
    for (const auto& [layer, rank] : kRank) {
        const fs::path dir = root / layer;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::ifstream in(entry.path());
            std::string line;
            std::smatch m;
            while (std::getline(in, line)) {
                if (!std::regex_search(line, m, include_line)) continue;
                const std::string target = layer_of(m[1]);
                if (!target.empty() && !allowed(layer, target)) {
                    found.push_back({fs::relative(entry.path(), root).string(), m[1]});
                }
            }
        }
    }
    return found;
}

TEST(Layers, RulesAsWritten) {
    struct Case {
        const char* from;
        const char* to;
        bool ok;
    };
    const Case cases[] = {{"app", "audio", true},     {"app", "skin", true},
                          {"skin", "platform", true}, {"audio", "host", true},
                          {"audio", "skin", false},   {"skin", "audio", false},
                          {"platform", "audio", false}, {"host", "platform", false},
                          {"audio", "app", false},    {"tools", "app", true}};
    for (const Case& c : cases) EXPECT_EQ(allowed(c.from, c.to), c.ok) << c.from << " -> " << c.to;
}

TEST(Layers, NoProductFileIncludesUpwardOrAcross) {
    const auto found = violations_under(TL_SOURCE_DIR);
    for (const Violation& v : found) ADD_FAILURE() << v.file << " includes \"" << v.include << "\"";
    EXPECT_TRUE(found.empty());
}

}  // namespace
