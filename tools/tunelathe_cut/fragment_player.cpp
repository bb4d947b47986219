#include "tools/tunelathe_cut/fragment_player.h"

#include <signal.h>

#include <algorithm>
#include <cstdio>

#include "audio/player/fade_window.h"
#include "audio/player/player_pcm.h"
#include "audio/source/open_audio_source.h"
#include "tools/tunelathe_cut/time_text.h"

namespace cut {

namespace {

constexpr double kPreviewSeconds = 4.0;
constexpr double kFadeSeconds = 2.0;

// What the listener hears now, in reader units: the reader's position less
// what the player holds. The position is read first, so a pull in between
// can only make this smaller, never end playback early.
int64_t heard_position(const AudioReader& reader, const PlayerPCM& player) {
    const int64_t position = reader.position();
    const int rate = reader.sample_rate();
    if (rate <= 0) return position;
    return position - reader.units_from_seconds(double(player.queued_frames()) / rate);
}

}  // namespace

int listen(const std::u16string& input, int64_t start, int64_t end, Listen what, bool quiet) {
    auto source = open_audio_source(input);
    if (!source) return 1;
    AudioReader& reader = *source->reader();
    const int64_t preview = reader.units_from_seconds(kPreviewSeconds);
    FadeWindow fade;
    int64_t from = start, to = end;
    switch (what) {
        case Listen::fragment:
            fade.set(0, 0, true);
            break;
        case Listen::preview_start:
            fade.set(kFadeSeconds, kPreviewSeconds, false);
            to = std::min(start + preview, reader.length());
            break;
        case Listen::preview_end:
            from = std::max(start, end - preview);
            fade.set(0, kFadeSeconds, true);
            break;
    }

    // Blocked before the player's threads start, which inherit it: signals are
    // taken here only, with sigtimedwait.
    sigset_t signals;
    sigemptyset(&signals);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals, s);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    // The player goes first when this returns, so nothing pulls from a gone source.
    PlayerPCM player;
    connect(*source->output(), &fade);
    connect(fade, &player);
    reader.seek(std::max<int64_t>(from, 0));

    if (!player.play()) return 1;
    if (!quiet) {
        std::printf("playing %s to %s\n", format_seconds(reader.seconds_from_units(from)).c_str(),
                    format_seconds(reader.seconds_from_units(to)).c_str());
        std::fflush(stdout);
    }

    const timespec tick{0, 10 * 1000 * 1000};
    bool fed = true;
    while (!player.is_finished()) {
        const int s = sigtimedwait(&signals, nullptr, &tick);
        if (s == SIGINT || s == SIGTERM || s == SIGHUP) {
            player.stop();
            return 130;
        }
        // Past the end nothing more is taken; what was taken plays until the end is heard.
        if (fed && reader.position() > to) {
            connect(*source->output(), nullptr);
            fed = false;
        }
        if (heard_position(reader, player) >= to) player.stop();
    }
    return 0;
}

}  // namespace cut
