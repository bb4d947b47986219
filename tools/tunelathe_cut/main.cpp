// tunelathe-cut: makes a ringtone from the command line with the very same
// conversion job the program's progress form runs.
//
//   tunelathe-cut INPUT --start S --end E [--output FILE]
//   tunelathe-cut INPUT --start S --end E --play | --preview start|end
//   tunelathe-cut INPUT --info
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/job/conversion_job.h"
#include "audio/source/open_audio_source.h"
#include "host/core/text.h"
#include "host/fs/device_path.h"
#include "platform/file_system.h"
#include "tools/tunelathe_cut/cut_options.h"
#include "tools/tunelathe_cut/fragment_player.h"
#include "tools/tunelathe_cut/progress_bar.h"
#include "tools/tunelathe_cut/ringtone_name.h"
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

// The device path of a host folder. A folder outside the emulated device's
// root is reached through a device folder mounted on it.
std::u16string device_folder_of(const fs::path& host_folder, const char16_t* mount_point) {
    const fs::path absolute = fs::absolute(host_folder).lexically_normal();
    std::u16string device = host::to_device_path(absolute);
    if (device.empty()) {
        host::mount(mount_point, absolute);
        device = mount_point;
    }
    return device;
}

std::u16string device_file_of(const fs::path& host_file, const char16_t* mount_point) {
    const fs::path absolute = fs::absolute(host_file).lexically_normal();
    return join(device_folder_of(absolute.parent_path(), mount_point),
                host::utf8_to_utf16(absolute.filename().string()));
}

// Wakes the main thread when the job's worker is done.
class EndSignal : public ConversionListener {
public:
    void on_job_ended(JobOutcome) override { kill(getpid(), SIGUSR1); }
};

std::string gain_text(const Fraction& gain) {
    if (gain.denominator == 0 || gain.numerator == gain.denominator) return "no gain";
    const double factor = double(gain.numerator) / gain.denominator;
    char text[64];
    std::snprintf(text, sizeof text, "gain %.2fx (%+.1f dB)", factor, 20 * std::log10(factor));
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    cut::CutOptions options;
    std::string error;
    if (!cut::parse_options(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        return fail(error + "\nTry 'tunelathe-cut --help'.", kUsage);
    }
    if (options.help) {
        std::fputs(cut::usage_text().c_str(), stdout);
        return 0;
    }

    // The input, and the fragment in its reader's own units.
    std::error_code ec;
    if (!fs::exists(options.input, ec))
        return fail("cannot open " + options.input + ": no such file");
    if (fs::is_directory(options.input, ec))
        return fail(options.input + " is a folder, not a file");
    const std::u16string input = device_file_of(options.input, u"\\tunelathe-cut-input");
    if (options.info) return cut::print_source_info(options.input, input);
    const double start = *options.start, end = *options.end;
    int64_t start_units, end_units;
    double seconds;
    {
        auto source = open_audio_source(input);
        if (!source) {
            return fail("cannot read " + options.input +
                        ": not a WAV, MP3, Ogg Vorbis or Musepack file (or unreadable)");
        }
        const AudioReader& reader = *source->reader();
        // An empty file is an empty MP3 stream: say so, rather than make nothing.
        if (reader.channels() == 0 || reader.sample_rate() == 0 || reader.length() == 0) {
            return fail(options.input + " holds no audio (" + std::to_string(reader.channels()) +
                        " channels, " + cut::format_seconds(reader.duration_seconds()) +
                        "): there is nothing to cut");
        }
        const int bits = reader.bits_per_sample();
        if (bits != 8 && bits != 16) {
            return fail(options.input + " holds " + std::to_string(bits) +
                        "-bit samples; only 8-bit and 16-bit PCM can be cut");
        }
        if (!(start < end)) {
            return fail("the start (" + cut::format_seconds(start) +
                        ") must come before the end (" + cut::format_seconds(end) + ")");
        }
        const double length = reader.duration_seconds();
        if (end > length + 0.0005) {
            return fail("the end (" + cut::format_seconds(end) + ") lies beyond the end of " +
                        options.input + ", which is " + cut::format_seconds(length) + " long");
        }
        start_units = reader.units_from_seconds(start);
        end_units = std::min(reader.units_from_seconds(end), reader.length());
        if (start_units >= end_units) return fail("the fragment is shorter than one sample");
        seconds = reader.seconds_from_units(end_units - start_units);
    }

    if (options.play || !options.preview.empty()) {
        const cut::Listen what = options.play               ? cut::Listen::fragment
                                 : options.preview == "start" ? cut::Listen::preview_start
                                                              : cut::Listen::preview_end;
        const int status = cut::listen(input, start_units, end_units, what, options.quiet);
        return status == kFailed ? fail("cannot play " + options.input) : status;
    }

    // The output: as given, or the first free name the save workflow would propose.
    std::u16string output;
    fs::path output_host;
    if (!options.output.empty()) {
        output_host = fs::absolute(options.output).lexically_normal();
        if (!fs::is_directory(output_host.parent_path(), ec)) {
            return fail("cannot write " + options.output + ": no such folder");
        }
        if (fs::equivalent(output_host, fs::absolute(options.input), ec)) {
            return fail("the output would replace the input " + options.input);
        }
        output = device_file_of(output_host, u"\\tunelathe-cut-output");
    } else {
        const std::u16string folder =
            device_folder_of(fs::current_path(), u"\\tunelathe-cut-output");
        output = cut::unique_ringtone_path(folder, base_name(input), u"mp3");
        output_host = host::to_host_path(output);
    }

    ConversionJob job(input, output, start_units, end_units);
    if (!job.source()) return fail("cannot read " + options.input);
    if (!job.has_room()) {
        return fail("not enough room for " + output_host.string() + ": it needs about " +
                    std::to_string(int64_t(job.estimated_bytes() / 1024) + 1) + " kB");
    }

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
    if (!job.start()) return fail("cannot start the conversion");

    cut::ProgressBar bar(!options.quiet && isatty(STDERR_FILENO));
    const timespec tick{0, 100 * 1000 * 1000};
    for (;;) {
        const int s =
            bar.enabled() ? sigtimedwait(&signals, nullptr, &tick) : sigwaitinfo(&signals, nullptr);
        if (s == SIGINT || s == SIGTERM || s == SIGHUP) {
            job.stop();
            bar.clear();
            delete_file(output);
            return fail("cancelled; no file was made", kCancelled);
        }
        if (s == SIGUSR1 || !job.is_running()) break;
        bar.show(job.pass(), job.progress());
    }
    job.wait_for_end();
    bar.clear();

    switch (job.outcome()) {
        case JobOutcome::completed:
            break;
        case JobOutcome::failed:
            if (job.failure() == JobFailure::write_failed) {
                return fail(
                    "writing " + output_host.string() +
                    " failed (a full disk, or no permission to write there); no file was made");
            }
            return fail("the encoder produced nothing; no file was made");
        default:
            delete_file(output);
            return fail("the conversion stopped; no file was made");
    }

    std::printf("%s: %s, %d kbit/s, %d Hz mono, %s\n", output_host.string().c_str(),
                cut::format_seconds(seconds).c_str(), job.bitrate() / 1000, job.out_sample_rate(),
                gain_text(job.gain()).c_str());
    return 0;
}
