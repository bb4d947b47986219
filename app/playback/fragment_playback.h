#pragma once
// FragmentPlayback: the fragment bounds START and END and the chain that plays
// the chosen file while the user marks them (source -> fade window -> player).
//
// Positions are in the source reader's own units (bytes for MP3 and PCM,
// sample frames for Vorbis and Musepack, blocks for ADPCM and GSM); every span
// is converted with the reader's units_from_seconds. A source is held only
// between play_from and stop_playback; without one every seek, nudge and tick
// does nothing and play_position is 0.
//
// User-interface thread only. The player pulls through the fade window on its
// own thread; the fade window's lock guards what the two threads share.
#include <cstdint>
#include <memory>
#include <string>

#include "app/playback/playback_mode.h"
#include "audio/player/fade_window.h"
#include "audio/player/player_pcm.h"

namespace audio {
class AudioSource;
}  // namespace audio

namespace app {

class PlaybackHost;

enum class Nudge { start_left, start_right, end_left, end_right };

class FragmentPlayback {
public:
    static constexpr double kStep = 0.1;
    static constexpr double kMinimum = 0.5;
    static constexpr double kPreview = 4.0;
    static constexpr double kFade = 2.0;

    explicit FragmentPlayback(PlaybackHost& host);
    // Stops playback first, so the player never pulls from a destroyed source.
    ~FragmentPlayback();
    FragmentPlayback(const FragmentPlayback&) = delete;
    FragmentPlayback& operator=(const FragmentPlayback&) = delete;

    // A file was chosen: remembers it, START = -1, END = length, plain playback.
    void choose(const std::u16string& path, int64_t length);
    const std::u16string& file() const { return file_; }
    // Sets both bounds as they are given (a fragment restored or scripted).
    void set_fragment(int64_t start, int64_t end) {
        start_ = start;
        end_ = end;
    }

    // Opens `path` anew and plays it from `position` (0 when not positive).
    // False, after stop_playback, when it cannot be opened or played.
    bool play_from(const std::u16string& path, int64_t position);
    void stop_playback();
    void seek_to(int64_t position);

    int64_t play_position() const;
    bool fragment_long_enough() const;
    void mark_start();
    void mark_end();

    bool preview_fragment();
    bool preview_start();
    void confirm_start();
    void nudge(Nudge which);
    void key_seek(bool right);
    void bar_seek(double fraction);
    // The 0.1 s follow-up: ends, loops, the position bar, the idle timer.
    // True when the file played out while a bound was being marked: the
    // playback has then stopped, and what comes next is the caller's choice.
    [[nodiscard]] bool tick(PlaybackMode mode);

    bool has_source() const { return source_ != nullptr; }
    int64_t start() const { return start_; }
    int64_t end() const { return end_; }
    // The open source's length, 0 without one.
    int64_t length() const;
    audio::FadeWindow& fade_window() { return fade_; }
    const audio::PlayerPcm& player() const { return player_; }

private:
    int64_t units(double seconds) const;
    void disconnect_source();
    void set_bar(int64_t first, int64_t second, int64_t length);

    PlaybackHost& host_;
    std::u16string file_;
    int64_t start_ = -1;
    int64_t end_ = 0;
    // In this order so that the player (its thread joined) goes first, then
    // the fade window, then the source it pulled from.
    std::unique_ptr<audio::AudioSource> source_;
    audio::FadeWindow fade_;
    audio::PlayerPcm player_;
};

}  // namespace app
