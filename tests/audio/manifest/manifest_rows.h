#pragma once
// The rows of the shared test data's MANIFEST.tsv, and what ffprobe saw in
// each, for tests that sweep the real files of one format.
#include <optional>
#include <string>
#include <vector>

namespace manifest {

struct Row {
    std::string file, what, validity, notes;
    bool valid() const { return validity == "valid" || validity == "valid-edge"; }
    bool other_codec() const { return validity.rfind("other-codec", 0) == 0; }
};

// Every row; empty when the test data is missing.
std::vector<Row> rows();

// What ffprobe saw: "container/codec, N ch, R Hz[, D s]".
struct Probe {
    std::string container, codec;
    int channels = 0, rate = 0;
    std::optional<double> seconds;
};
std::optional<Probe> probe_of(const std::string& what);

}  // namespace manifest
