#include "tools/tunelathe_cut/fragment_player.h"

#include <signal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "audio/player/fade_window.h"
#include "audio/player/frame_limit.h"
#include "audio/player/player_pcm.h"
#include "audio/source/audio_source.h"
#include "tools/tunelathe_cut/fragment.h"
#include "tools/tunelathe_cut/time_text.h"

namespace cut {

namespace {

constexpr double kPreviewSeconds = 4.0;
constexpr double kFadeSeconds = 2.0;

// The span to play, in seconds of the source, and its fade.
struct Span {
    double from, to;
};

Span span_of(const Fragment& f, Listen what, double length, audio::FadeWindow& fade) {
    switch (what) {
        case Listen::preview_start:
            fade.set(kFadeSeconds, kPreviewSeconds, false);
            return {f.start_seconds, std::min(f.start_seconds + kPreviewSeconds, length)};
        case Listen::preview_end:
            fade.set(0, kFadeSeconds, true);
            return {std::max(f.start_seconds, f.end_seconds - kPreviewSeconds), f.end_seconds};
        case Listen::fragment:
            break;
    }
    fade.set(0, 0, true);
    return {f.start_seconds, f.end_seconds};
}

}  // namespace

int listen(audio::AudioSource& source, const Fragment& fragment, Listen what, bool quiet) {
    audio::AudioReader& reader = *source.reader();
    audio::FadeWindow fade;
    Span span = span_of(fragment, what, reader.duration_seconds(), fade);
    if (what == Listen::fragment) {
        reader.seek(fragment.start);
    } else {
        reader.seek_seconds(span.from);
        span.from = reader.position_seconds();
    }
    audio::FrameLimit limit(
        std::llround(std::max(span.to - span.from, 0.0) * reader.sample_rate()));

    // Blocked before the player's threads start, which inherit it: signals are
    // taken here only, with sigtimedwait.
    sigset_t signals;
    sigemptyset(&signals);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, s);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    // The player goes first when this returns, so nothing pulls from a gone chain.
    audio::connect(*source.output(), &limit);
    audio::connect(limit, &fade);
    audio::PlayerPcm player;
    audio::connect(fade, &player);

    if (!player.play()) return 1;
    if (!quiet) {
        std::printf("playing %s to %s\n", format_seconds(span.from).c_str(),
                    format_seconds(span.to).c_str());
        std::fflush(stdout);
    }

    // The limit ends the data on the span's last frame; the player finishes
    // once that is heard.
    const timespec tick{0, 10 * 1000 * 1000};
    while (!player.is_finished()) {
        const int s = sigtimedwait(&signals, nullptr, &tick);
        if (s == SIGINT || s == SIGTERM || s == SIGHUP) {
            player.stop();
            return 130;
        }
    }
    return 0;
}

}  // namespace cut
