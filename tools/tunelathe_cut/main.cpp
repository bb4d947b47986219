// tunelathe-cut: makes a ringtone from the command line with the very same
// conversion job the program's progress form runs.
//
//   tunelathe-cut INPUT --start S --end E [--output FILE [--force]]
//   tunelathe-cut INPUT --start S --end E --play | --preview start|end
//   tunelathe-cut INPUT --info
//   tunelathe-cut INPUT --peaks FILE.json --waveform FILE.png
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/job/conversion_job.h"
#include "audio/source/open_audio_source.h"
#include "tools/tunelathe_cut/cut_options.h"
#include "tools/tunelathe_cut/device_paths.h"
#include "tools/tunelathe_cut/fragment.h"
#include "tools/tunelathe_cut/fragment_player.h"
#include "tools/tunelathe_cut/output_target.h"
#include "tools/tunelathe_cut/peaks_output.h"
#include "tools/tunelathe_cut/progress_bar.h"
#include "tools/tunelathe_cut/refusal_reason.h"
#include "tools/tunelathe_cut/source_info.h"
#include "tools/tunelathe_cut/time_text.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr int kCancelled = 130;

int fail(const std::string& message, int status = kFailed) {
    std::fprintf(stderr, "tunelathe-cut: %s\n", message.c_str());
    return status;
}

// Wakes the main thread when the job's worker is done.
class EndSignal : public audio::ConversionListener {
public:
    void on_job_ended(audio::JobOutcome) override { kill(getpid(), SIGUSR1); }
};

std::string gain_text(const audio::Fraction& gain) {
    if (gain.denominator == 0 || gain.numerator == gain.denominator) return "no gain";
    const double factor = double(gain.numerator) / gain.denominator;
    char text[64];
    std::snprintf(text, sizeof text, "gain %.2fx (%+.1f dB)", factor, 20 * std::log10(factor));
    return text;
}

// What else was done to the ringtone, each part led by ", ".
std::string shaping_text(const audio::ConversionJob& job) {
    const audio::SaveOptions& o = job.options();
    std::string text;
    if (o.level == audio::SaveOptions::Level::louder) {
        char loudness[64];
        std::snprintf(loudness, sizeof loudness, " (from %.1f LUFS)", job.measured_loudness());
        text += ", louder: -12 LUFS";
        if (std::isfinite(job.measured_loudness())) text += loudness;
    }
    if (o.level == audio::SaveOptions::Level::unchanged) text += ", level unchanged";
    if (o.fade_in_seconds > 0) text += ", fade in " + audio::fade_text(o.fade_in_seconds) + " s";
    if (o.fade_out_seconds > 0) text += ", fade out " + audio::fade_text(o.fade_out_seconds) + " s";
    if (o.declick) text += ", de-click ramps";
    if (o.info_frame) text += ", Info frame";
    return text;
}

// The input as a device path; false with a message when it is no file.
bool find_input(const std::string& name, std::u16string& input, std::string& error) {
    std::error_code ec;
    if (!fs::exists(name, ec)) {
        error = "cannot open " + name + ": no such file";
        return false;
    }
    if (fs::is_directory(name, ec)) {
        error = name + " is a folder, not a file";
        return false;
    }
    input = cut::device_file_of(name, u"\\tunelathe-cut-input");
    return true;
}

// The source and the fragment in it; null with a message when either is bad.
std::unique_ptr<audio::AudioSource> open_fragment(const cut::CutOptions& options,
                                                  const std::u16string& input,
                                                  cut::Fragment& fragment, std::string& error) {
    audio::OpenFailure why = audio::OpenFailure::none;
    auto source = audio::open_audio_source(input, &why);
    std::error_code ec;
    if (!source && fs::file_size(options.input, ec) == 0 && !ec) {
        error = options.input + " is empty: it holds no audio to cut";
        return nullptr;
    }
    if (!source) {
        error = "cannot read " + options.input + ": " + cut::refusal_reason(why);
        return nullptr;
    }
    audio::AudioReader& reader = *source->reader();
    if (reader.channels() == 0 || reader.sample_rate() == 0 || reader.length() == 0) {
        error = options.input + " holds no audio: there is nothing to cut";
        return nullptr;
    }
    const int bits = reader.bits_per_sample();
    if (bits != 8 && bits != 16) {
        error = options.input + " holds " + std::to_string(bits) +
                "-bit samples; only 8-bit and 16-bit PCM can be cut";
        return nullptr;
    }
    if (!cut::locate_fragment(reader, *options.start, *options.end, options.input, fragment, error))
        return nullptr;
    return source;
}

int play(const cut::CutOptions& options, audio::AudioSource& source,
         const cut::Fragment& fragment) {
    const cut::Listen what = options.play                 ? cut::Listen::fragment
                             : options.preview == "start" ? cut::Listen::preview_start
                                                          : cut::Listen::preview_end;
    const int status = cut::listen(source, fragment, what, options.quiet);
    return status == kFailed ? fail("cannot play " + options.input) : status;
}

// Why the job cannot start, as the user should read it; empty when it can.
std::string refusal(const audio::ConversionJob& job, const cut::OutputTarget& target) {
    switch (job.cannot_start()) {
        case audio::JobFailure::none:
            return "";
        case audio::JobFailure::no_source:
            return "the input cannot be read";
        case audio::JobFailure::unsupported_format:
            return "the input's samples cannot be mixed (only 8-bit and 16-bit PCM)";
        case audio::JobFailure::empty_fragment:
            return "the fragment is empty";
        case audio::JobFailure::no_room:
            return "not enough room for " + target.host_path.string() + ": it needs about " +
                   std::to_string(int64_t(job.estimated_bytes() / 1024) + 1) + " kB";
        default:
            return "the conversion cannot start";
    }
}

// Runs the job to its end with a progress bar; Ctrl-C and the like stop it.
// Returns false when it was cancelled.
bool run(audio::ConversionJob& job, bool quiet) {
    // Signals come to this thread only, through sigtimedwait: Ctrl-C and the
    // like cancel, SIGUSR1 says the worker is done. A write beyond the file
    // size limit must fail as a write, not end the process.
    signal(SIGXFSZ, SIG_IGN);
    sigset_t signals;
    sigemptyset(&signals);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGUSR1}) sigaddset(&signals, s);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    EndSignal end_signal;
    job.set_listener(&end_signal);
    if (!job.start()) return true;  // the outcome says it failed

    cut::ProgressBar bar(!quiet && isatty(STDERR_FILENO));
    const timespec tick{0, 100 * 1000 * 1000};
    for (;;) {
        const int s =
            bar.enabled() ? sigtimedwait(&signals, nullptr, &tick) : sigwaitinfo(&signals, nullptr);
        if (s == SIGINT || s == SIGTERM || s == SIGHUP) {
            job.stop();
            bar.clear();
            return false;
        }
        if (s == SIGUSR1 || !job.is_running()) break;
        bar.show(job.pass(), job.progress());
    }
    job.wait_for_end();
    bar.clear();
    return true;
}

// What went wrong with a job that ran, or empty when it made the ringtone.
std::string failure_of(const audio::ConversionJob& job, const cut::OutputTarget& target) {
    switch (job.outcome()) {
        case audio::JobOutcome::completed:
            return "";
        case audio::JobOutcome::failed:
            if (job.failure() == audio::JobFailure::write_failed) {
                return "writing " + target.host_path.string() +
                       " failed (a full disk, or no permission to write there); no file was made";
            }
            return "the encoder produced nothing; no file was made";
        default:
            return "the conversion stopped; no file was made";
    }
}

int make_ringtone(const cut::CutOptions& options, std::unique_ptr<audio::AudioSource> source,
                  const cut::Fragment& fragment, const std::u16string& input) {
    std::string error;
    cut::OutputTarget target;
    if (!cut::prepare_output(options, input, target, error)) return fail(error);

    audio::ConversionJob job(std::move(source), target.write_path(), fragment.start, fragment.end);
    job.set_options(options.save);
    if (const std::string why = refusal(job, target); !why.empty()) {
        cut::discard_output(target);
        return fail(why);
    }
    if (!run(job, options.quiet)) {
        cut::discard_output(target);
        return fail("cancelled; no file was made", kCancelled);
    }
    if (error = failure_of(job, target); !error.empty()) {
        cut::discard_output(target);
        return fail(error);
    }
    if (!cut::commit_output(target, error)) return fail(error);

    std::printf("%s: %s, %d kbit/s, %d Hz mono, %s%s\n", target.host_path.string().c_str(),
                cut::format_seconds(fragment.seconds()).c_str(), job.bitrate() / 1000,
                job.out_sample_rate(), gain_text(job.gain()).c_str(), shaping_text(job).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    cut::CutOptions options;
    std::string error;
    if (!cut::parse_options(std::vector<std::string>(argv + 1, argv + argc), options, error))
        return fail(error + "\nTry 'tunelathe-cut --help'.", kUsage);
    if (options.help) {
        std::fputs(cut::usage_text().c_str(), stdout);
        return 0;
    }

    std::u16string input;
    if (!find_input(options.input, input, error)) return fail(error);
    if (options.info) {
        const int status = cut::print_source_info(options.input, input);
        if (status == 0) cut::print_song_tags(input);
        return status;
    }
    if (!options.peaks.empty() || !options.waveform.empty())
        return cut::write_peaks_outputs(options, input);

    cut::Fragment fragment;
    auto source = open_fragment(options, input, fragment, error);
    if (!source) return fail(error);
    if (options.play || !options.preview.empty()) return play(options, *source, fragment);
    return make_ringtone(options, std::move(source), fragment, input);
}
