#include "audio/flow/data_flow.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/flow/decoder_stage.h"
#include "audio/flow/filter.h"

using audio::frames;

namespace {

// Mono 16-bit block of n frames whose samples count up from first.
audio::Block counting_block(int n, int16_t first = 0) {
    // n mono 16-bit frames take n * 2 bytes.
    audio::Block b{audio::Buffer(static_cast<size_t>(n) * 2), 1, 16, 8000};
    auto* s = reinterpret_cast<int16_t*>(b.data.writable_data());
    for (int i = 0; i < n; ++i) s[i] = static_cast<int16_t>(first + i);
    return b;
}

int16_t sample(const audio::Block& b, size_t i) {
    return reinterpret_cast<const int16_t*>(b.data.data())[i];
}

// Keeps a copy of every pushed block so tests can count and inspect them.
struct Recorder : audio::DataSink {
    std::vector<audio::Block> received;
    void on_data(const audio::Block& block) override { received.push_back(block); }
};

// Hands out prepared blocks and counts pulls.
struct Script : audio::OutputPort {
    std::vector<audio::Block> blocks;
    std::vector<int32_t> requests;
    // Logs each requested frame count before answering; once the script runs out it returns an
    // empty block, which stages read as an exhausted upstream.
    audio::Block pull(int32_t n) override {
        requests.push_back(n);
        if (blocks.empty()) return audio::Block{};
        audio::Block b = blocks.front();
        blocks.erase(blocks.begin());
        return b;
    }
};

struct Negate : audio::Filter {
    audio::Block transform(const audio::Block& in) override {
        // Empty in, empty out, so an exhausted upstream stays visible through the filter.
        if (in.empty()) return in;
        audio::Block out = in;
        // A fresh buffer keeps the negated samples out of the input's storage, which other views
        // may share.
        out.data = audio::Buffer(in.length());
        auto* d = reinterpret_cast<int16_t*>(out.data.writable_data());
        for (size_t i = 0; i < in.length() / 2; ++i) d[i] = static_cast<int16_t>(-sample(in, i));
        return out;
    }
};

// "Decodes" one input unit into 500 frames: the input's first sample, repeated.
struct Expand : audio::DecoderStage {
    audio::Block decode(const audio::Block& in) override {
        audio::Block out = counting_block(500);
        auto* d = reinterpret_cast<int16_t*>(out.data.writable_data());
        for (int i = 0; i < 500; ++i) d[i] = sample(in, 0);
        return out;
    }
    // Rounds up: 200 frames need one unit, 1000 frames need two.
    int32_t input_units(int32_t frames) override { return (frames + 499) / 500; }
    // Exposes the base stage's pending frames so tests can see what stays buffered between pulls.
    size_t pending_bytes() const { return pending.length(); }
};

TEST(DataFlow, SendWithoutSinkDropsTheBlock) {
    Script port;
    audio::send(port, counting_block(4));  // must simply do nothing
    EXPECT_EQ(port.downstream(), nullptr);
}

TEST(DataFlow, ConnectAndDisconnect) {
    Script port;
    port.blocks = {counting_block(3)};
    Recorder sink;
    audio::connect(port, &sink);
    EXPECT_EQ(sink.upstream(), &port);
    // The pushed block reaches the sink, while pull_upstream takes from the script instead and
    // gets its three frames even though ten were asked.
    audio::send(port, counting_block(2));
    EXPECT_EQ(sink.received.size(), 1u);
    EXPECT_EQ(frames(audio::pull_upstream(sink, 10)), 3);

    // Connecting nullptr clears both ends of the link, after which a pull from the sink comes back
    // empty.
    audio::connect(port, nullptr);
    EXPECT_EQ(sink.upstream(), nullptr);
    EXPECT_EQ(port.downstream(), nullptr);
    EXPECT_TRUE(audio::pull_upstream(sink, 10).empty());
}

TEST(DataFlow, ReconnectingAPortDetachesItsFormerSink) {
    Script port;
    Recorder first, second;
    audio::connect(port, &first);
    // A port has a single downstream, so the second connect clears the first sink's upstream
    // pointer.
    audio::connect(port, &second);
    EXPECT_EQ(first.upstream(), nullptr);
    EXPECT_EQ(second.upstream(), &port);
}

TEST(DataFlow, DestroyedStagesUnhookThemselves) {
    Script port;
    {
        // The sink's destructor at the closing brace must clear port's downstream; otherwise the
        // send below would reach a destroyed object.
        Recorder sink;
        audio::connect(port, &sink);
    }
    EXPECT_EQ(port.downstream(), nullptr);
    audio::send(port, counting_block(1));  // no stale call

    Recorder sink;
    {
        // The same in the other direction: a destroyed port must leave the sink with no upstream.
        Script gone;
        audio::connect(gone, &sink);
    }
    EXPECT_EQ(sink.upstream(), nullptr);
    EXPECT_TRUE(audio::pull_upstream(sink, 1).empty());
}

TEST(DataFlow, FilterTransformsPushedAndPulledBlocks) {
    Script head;
    head.blocks = {counting_block(3, 5)};
    Negate negate;
    Recorder tail;
    audio::connect(head, &negate);
    audio::connect(negate, &tail);

    audio::send(head, counting_block(2, 1));
    ASSERT_EQ(tail.received.size(), 1u);
    // The pushed samples count 1, 2; negated, the second reaches the tail as -2.
    EXPECT_EQ(sample(tail.received[0], 1), -2);

    // Pulling from the filter pulls its upstream with the same count, 3, and negates samples
    // counting up from 5.
    audio::Block pulled = negate.pull(3);
    EXPECT_EQ(frames(pulled), 3);
    EXPECT_EQ(sample(pulled, 0), -5);
    EXPECT_EQ(head.requests, std::vector<int32_t>{3});
}

TEST(DecoderStage, PullHandsOutPendingFramesBeforeDecodingMore) {
    Script input;
    input.blocks = {counting_block(1, 7), counting_block(1, 9)};
    Expand stage;
    audio::connect(input, &stage);

    // 200 frames need input_units(200) = 1 unit; its decode yields 500 frames, 200 are handed out
    // and 300 frames (600 bytes) stay pending.
    audio::Block first = stage.pull(200);
    EXPECT_EQ(frames(first), 200);
    EXPECT_EQ(input.requests, std::vector<int32_t>{1});
    EXPECT_EQ(stage.pending_bytes(), 600u);

    // 300 frames pending, 1000 asked: the 300 come back and nothing is pulled.
    audio::Block rest = stage.pull(1000);
    EXPECT_EQ(frames(rest), 300);
    EXPECT_EQ(sample(rest, 0), 7);
    // Both results are slices of one decode, so they hold the same storage and report the same
    // count.
    EXPECT_EQ(rest.data.use_count(), first.data.use_count()) << "slices share one decode";
    EXPECT_EQ(input.requests.size(), 1u);

    // With nothing pending, 1000 frames need two units from upstream; the decode still yields only
    // 500 frames, fewer than asked.
    audio::Block next = stage.pull(1000);
    EXPECT_EQ(frames(next), 500);
    EXPECT_EQ(sample(next, 0), 9);
    EXPECT_EQ(input.requests, (std::vector<int32_t>{1, 2}));

    EXPECT_TRUE(stage.pull(10).empty()) << "exhausted upstream";
}

TEST(DecoderStage, EmptyDecodesArePassedOverInPullMode) {
    struct Fussy : Expand {
        int calls = 0;
        audio::Block decode(const audio::Block& in) override {
            // The first decode yields nothing, so the pull must go on to the second input block;
            // the result therefore carries that block's first sample, 2.
            return ++calls == 1 ? audio::Block{} : Expand::decode(in);
        }
    } stage;
    Script input;
    input.blocks = {counting_block(1, 1), counting_block(1, 2)};
    audio::connect(input, &stage);
    audio::Block b = stage.pull(10);
    EXPECT_EQ(frames(b), 10);
    EXPECT_EQ(sample(b, 0), 2);
}

TEST(DecoderStage, PushModeKeepsNothingPending) {
    Expand stage;
    Recorder tail;
    audio::connect(stage, &tail);
    // Pushed input is decoded and sent on at once, all 500 frames, and nothing is kept pending.
    stage.on_data(counting_block(1, 3));
    ASSERT_EQ(tail.received.size(), 1u);
    EXPECT_EQ(frames(tail.received[0]), 500);
    EXPECT_EQ(stage.pending_bytes(), 0u);
}

}  // namespace
