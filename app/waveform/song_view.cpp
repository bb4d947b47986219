/*
 * Drives the song's controls on the form. prepare() takes a file's audio source, resets the title
 * to the file name and sets the previous marks. start_analysis() launches the peak analysis and
 * waits up to 20 ms for its first pairs. show() decides which controls are visible and notes a
 * change of zoom. update(), called repeatedly, polls the waveform, takes the tags once, turns the
 * player's units into fractions of the song for the marks and writes the time labels. Units become
 * seconds through the source's reader, clamped to the song's duration, and with no source every
 * conversion gives 0.
 */
#include "app/waveform/song_view.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/waveform/song_times.h"
#include "audio/source/audio_source.h"
#include "skin/properties/properties.h"

namespace app {
namespace {

// The preview's length on either side of a bound being fine-tuned.
constexpr double kZoomHalfSeconds = 2.0;
// The longest the choice of a file waits for the first pairs of its overview.
constexpr auto kFirstPairsWait = std::chrono::milliseconds(20);

// "\music\Song.mp3" -> "Song".
std::u16string name_without_extension(const std::u16string& path) {
    const std::size_t slash = path.find_last_of(u"\\/");
    std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of(u'.');
    // dot > 0 keeps a name that begins with its only dot whole: ".mp3" stays ".mp3".
    if (dot != std::u16string::npos && dot > 0) name.resize(dot);
    return name;
}

bool covered(const skinner::Control& control, const skinner::Control* cover) {
    if (!cover) return false;
    const host::Rect r = control.rect();
    // Only the control's centre point is tested, so a cover over part of it that misses the middle
    // leaves it shown.
    return cover->rect().contains({r.x + r.width / 2, r.y + r.height / 2});
}

}  // namespace

SongView::SongView(skinner::Container& form, skinner::Properties& properties)
    : wave(form, u"pbPosition"),
      song(form, u"lblSong"),
      times(form, u"lblTimes"),
      fragment(form, u"lblFragment"),
      properties_(properties),
      source_(analysis_.track()) {
    // The waveform reads through source_, which copies from analysis_'s track; analysis_ is
    // declared before source_, so it exists when source_ binds to its track.
    wave.set_source(&source_);
}

SongView::~SongView() = default;

void SongView::prepare(const std::u16string& path, std::unique_ptr<audio::AudioSource> source,
                       std::optional<std::pair<std::int64_t, std::int64_t>> previous) {
    // The previous file's analysis is cancelled before its source and path are replaced.
    analysis_.cancel();
    audio_ = std::move(source);
    path_ = path;
    // A negative duration counts as 0; with seconds_ at 0 every fraction becomes 0.
    seconds_ = audio_ ? std::max(audio_->reader()->duration_seconds(), 0.0) : 0;
    tagged_ = false;
    set_text(song, name_without_extension(path));
    if (previous) {
        wave.set_previous(fraction_of(previous->first), fraction_of(previous->second));
    } else {
        wave.set_previous(skinner::ControlWaveform::kNone, skinner::ControlWaveform::kNone);
    }
}

void SongView::start_analysis() {
    if (path_.empty()) return;
    analysis_.start(path_);
    // A cached or rough overview comes within a few milliseconds: waited for,
    // briefly, so that the panel's first frame already shows it.
    const auto until = std::chrono::steady_clock::now() + kFirstPairsWait;
    while (analysis_.track().filled() == 0 && !analysis_.track().complete() &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    wave.poll();
    // Then looked for every 10 ms until pairs show, and ten times a second
    // while the analysis goes on.
    wave.follow(0.01, 0.1);
}

void SongView::show(const Show& show, const skinner::Control* cover) {
    const bool zoom_changed = show.zoom != show_.zoom;
    show_ = show;
    const auto place = [cover](skinner::Control& control, bool visible) {
        control.set_visible(visible && !control.rect().empty() && !covered(control, cover));
    };
    place(wave, show.wave);
    wave.set_enabled(show.seek);
    place(song, show.song);
    place(times, show.times);
    place(fragment, show.fragment);
    // Leaving the zoom shows the whole song again; any change of zoom makes the next zoom_on()
    // recentre the window on its mark.
    if (zoom_changed && show.zoom == Zoom::none) wave.set_window(0, 1);
    if (zoom_changed) rezoom_ = true;
}

double SongView::seconds_of(std::int64_t units) const {
    if (!audio_ || units <= 0) return 0;
    return std::clamp(audio_->reader()->seconds_from_units(units), 0.0, seconds_);
}

double SongView::fraction_of(std::int64_t units) const {
    if (units < 0) return skinner::ControlWaveform::kNone;
    return seconds_ > 0 ? seconds_of(units) / seconds_ : 0;
}

std::int64_t SongView::units_at(double fraction) const {
    if (!audio_) return 0;
    return std::clamp<std::int64_t>(audio_->reader()->units_from_seconds(fraction * seconds_), 0,
                                    audio_->reader()->length());
}

void SongView::zoom_on(double mark) {
    // The half width as a fraction of the song: 2 s of a 200 s song is 0.01, so the window spans
    // 0.02; with no known length it is 0.5.
    const double half = seconds_ > 0 ? kZoomHalfSeconds / seconds_ : 0.5;
    const double first = wave.window_first(), last = wave.window_last();
    const double quarter = (last - first) / 4;
    // Kept while the mark stays in the middle half, so a step moves the mark.
    if (!rezoom_ && mark >= first + quarter && mark <= last - quarter) return;
    rezoom_ = false;
    wave.set_window(mark - half, mark + half);
}

void SongView::update(std::int64_t start, std::int64_t end, std::int64_t head) {
    wave.poll();
    if (!tagged_) {
        if (const std::optional<audio::SongTags> tags = analysis_.tags()) {
            tagged_ = true;
            set_text(song, song_text(tags->title, tags->artist));
        }
    }
    const double start_f = fraction_of(start);
    // Without a start the end mark is not shown either.
    const double end_f = start < 0 ? skinner::ControlWaveform::kNone : fraction_of(end);
    const double head_f = fraction_of(head);
    // Only a mark that is set (fraction 0 or more) moves the zoomed window.
    if (show_.zoom == Zoom::start && start_f >= 0) zoom_on(start_f);
    if (show_.zoom == Zoom::end && end_f >= 0) zoom_on(end_f);
    wave.set_marks(start_f, end_f, head_f);

    const std::u16string point = properties_.translate(u"txtDecimalPoint", u".");
    if (times.is_visible())
        set_text(times,
                 position_text(seconds_of(std::max<std::int64_t>(head, 0)), seconds_, point));
    if (fragment.is_visible()) {
        set_text(fragment,
                 start < 0
                     ? std::u16string()
                     : fragment_text(properties_.translate(u"txtFragmentTimes", u"%s\u2013%s (%s)"),
                                     seconds_of(start), seconds_of(end), point,
                                     properties_.translate(u"txtSecondsUnit", u"s")));
    }
}

void SongView::set_text(skinner::ControlFrame& label, const std::u16string& text) {
    // Only a changed text is set, so labels that stay the same are left untouched on each timer
    // tick.
    if (label.text() != text) label.set_text(text);
}

}  // namespace app
