#pragma once
// SongView: what the main form shows of the chosen song while it is marked
// and saved: the waveform ("pbPosition", the control the position bar held:
// tapping or dragging it seeks), the song's title and artist ("lblSong"), the
// play position over the length ("lblTimes") and the fragment's bounds and
// length ("lblFragment").
//
// The overview comes from a PeakAnalysis started when the file is taken; the
// form's 0.1 s timer calls update(), which takes the pairs that arrived (the
// view repaints only their columns) and the tags once the worker has read
// them. Before that the title is the file's name.
//
// Fine-tuning zooms in on the bound being moved: the 4 s around it, so that
// a 0.1 s step moves the mark visibly; the window follows the mark only when
// it nears an edge.
//
// User-interface thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/waveform/peak_wave_source.h"
#include "audio/peaks/peak_analysis.h"
#include "skin/controls/control_frame.h"
#include "skin/waveform/control_waveform.h"

namespace audio {
class AudioSource;
}  // namespace audio

namespace skinner {
class Properties;
}  // namespace skinner

namespace app {

class SongView {
public:
    // Which bound the view zooms in on.
    enum class Zoom { none, start, end };
    // What a panel shows of the song.
    struct Show {
        bool wave = false;
        bool seek = false;
        bool song = false;
        bool times = false;
        bool fragment = false;
        Zoom zoom = Zoom::none;
    };

    SongView(skinner::Container& form, skinner::Properties& properties);
    ~SongView();

    // A file was chosen: its source (kept to turn the player's units into
    // time) and its remembered marks in those units.
    void prepare(const std::u16string& path, std::unique_ptr<audio::AudioSource> source,
                 std::optional<std::pair<std::int64_t, std::int64_t>> previous);
    // Starts the overview of the prepared file.
    void start_analysis();
    // Shows what `show` asks for; a control whose middle `cover` (a panel in
    // front, or null) hides, or whose place is empty, stays hidden.
    void show(const Show& show, const skinner::Control* cover);
    // The fragment's bounds and the play head in the player's units (start
    // or head negative: not set).
    void update(std::int64_t start, std::int64_t end, std::int64_t head);
    // The player's position for a fraction of the view's song.
    std::int64_t units_at(double fraction) const;

    double seconds() const { return seconds_; }
    const audio::PeakAnalysis& analysis() const { return analysis_; }

    skinner::ControlWaveform wave;
    skinner::ControlFrame song;
    skinner::ControlFrame times;
    skinner::ControlFrame fragment;

private:
    double fraction_of(std::int64_t units) const;
    double seconds_of(std::int64_t units) const;
    void set_text(skinner::ControlFrame& label, const std::u16string& text);
    void zoom_on(double mark);

    skinner::Properties& properties_;
    audio::PeakAnalysis analysis_;
    PeakWaveSource source_;
    std::unique_ptr<audio::AudioSource> audio_;
    std::u16string path_;
    double seconds_ = 0;
    bool tagged_ = false;
    bool rezoom_ = false;  // the next update centres the zoomed window on its mark
    Show show_;
};

}  // namespace app
