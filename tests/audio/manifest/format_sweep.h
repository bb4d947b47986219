#pragma once
// One format's files of the shared test data through its own reader, each
// judged by its manifest row: a valid file opens with the channels (folded to
// at most two), the rate and the length the format's rules derive from what
// ffprobe saw, and delivers every frame; a broken one is refused or read to
// its end; the format inside a container its reader does not take is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "codec_support.h"
#include "manifest_rows.h"
#include "read_to_end.h"

namespace manifest {

struct FormatRules {
    std::string codec;                 // ffprobe's name of the codec
    std::vector<std::string> endings;  // file names of the format
    // The reader's rate for the rate ffprobe saw.
    std::function<int(const Probe&)> rate;
    // The reader's length in frames for ffprobe's duration (which is known).
    std::function<double(const Row&, const Probe&, int rate)> length;
};

struct SweepCount {
    int checked = 0, opened = 0;
};

template <typename Reader>
SweepCount sweep_format(const FormatRules& rules) {
    SweepCount n;
    for (const Row& row : rows()) {
        const auto probe = probe_of(row.what);
        const bool named = std::any_of(rules.endings.begin(), rules.endings.end(),
                                       [&](const std::string& e) { return row.file.ends_with(e); });
        if (!named && !(probe && probe->codec == rules.codec)) continue;
        SCOPED_TRACE(row.file + " [" + row.validity + "] " + row.what.substr(0, 120));
        ++n.checked;
        const std::filesystem::path path = std::filesystem::path(TL_TESTDATA_DIR) / row.file;
        Reader r(codec_support::device_path(path));
        if (row.other_codec()) {
            EXPECT_FALSE(r.is_open());
            continue;
        }
        if (!r.is_open()) {
            EXPECT_NE(r.open_failure(), audio::OpenFailure::none);
            // A valid file of the codec with a known length must open.
            if (row.valid() && probe && probe->seconds && probe->codec == rules.codec)
                ADD_FAILURE() << "refused as " << static_cast<int>(r.open_failure());
            continue;
        }
        ++n.opened;
        r.bitrate();
        EXPECT_TRUE(read_to_end(r)) << "stalled before its end";
        if (!row.valid()) continue;
        // A sound file delivers every frame its length promised.
        EXPECT_EQ(r.position(), r.length());
        if (!probe || !probe->seconds) continue;
        EXPECT_EQ(r.channels(), std::min(probe->channels, 2));
        EXPECT_EQ(r.sample_rate(), rules.rate(*probe));
        EXPECT_NEAR(static_cast<double>(r.length()), rules.length(row, *probe, r.sample_rate()),
                    0.0005 * r.sample_rate() + 1);
    }
    return n;
}

}  // namespace manifest
