/*
 * Parses the cut tool's command line into CutOptions and builds its usage text, both driven by one
 * table, kOptions. Each entry holds a long and a short name, a value name (null for a switch), a
 * help line, and an apply function that stores the value and says whether it was acceptable.
 * parse_options looks up each argument, feeds it its value, then checks which combinations of
 * modes were asked for. usage_text lists the same entries as the options.
 */
#include "tools/tunelathe_cut/cut_options.h"

#include <algorithm>
#include <string_view>

#include "tools/tunelathe_cut/time_text.h"

namespace cut {

namespace {

struct Option {
    const char* long_name;  // without "--"
    char short_name;
    const char* value_name;  // null for a switch
    const char* help;
    // Stores the value (or sets the switch); false when the value is bad.
    bool (*apply)(CutOptions&, const std::string& value);
};

// The field is overwritten even when parsing fails, and the false return makes parse_options stop
// with an error.
bool apply_time(std::optional<double>& field, const std::string& value) {
    field = parse_time(value);
    return field.has_value();
}

// A whole number within [low, high], nothing else around it.
bool parse_count(const std::string& text, int low, int high, int& out) {
    // Nine digits at most keeps stoi within int's range, so it cannot throw. Signs, spaces and an
    // empty text are rejected, while leading zeros such as 007 pass.
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int v = std::stoi(text);
    if (v < low || v > high) return false;
    out = v;
    return true;
}

bool parse_size(const std::string& text, int& width, int& height) {
    // Splits at the first x: "800x120" gives 800 by 120, while "800x", "x120" and "800x120x5"
    // fail. The width must be at least 1 and the height at least 2.
    const size_t x = text.find('x');
    int w = 0, h = 0;
    if (x == std::string::npos || !parse_count(text.substr(0, x), 1, 16384, w) ||
        !parse_count(text.substr(x + 1), 2, 16384, h))
        return false;
    width = w;
    height = h;
    return true;
}

// Unlike apply_time, this keeps the field's old value when the text is rejected.
bool apply_fade(double& field, const std::string& value) {
    const auto seconds = audio::fade_from_text(value);
    if (seconds) field = *seconds;
    return seconds.has_value();
}

// The lambdas capture nothing, so each converts to the plain function pointer apply. Switches
// ignore the value and always return true: assigning true yields true, and !(x = false) clears the
// flag and yields true.
const Option kOptions[] = {
    {"start", 's', "TIME", "where the ringtone starts in INPUT",
     [](CutOptions& o, const std::string& v) { return apply_time(o.start, v); }},
    {"end", 'e', "TIME", "where it ends",
     [](CutOptions& o, const std::string& v) { return apply_time(o.end, v); }},
    {"output", 'o', "FILE",
     "the MP3 file to write (default: INPUT's name with _001, _002 ... in the current folder)",
     [](CutOptions& o, const std::string& v) {
         o.output = v;
         return !v.empty();
     }},
    {"force", 'f', nullptr, "let --output replace an existing file",
     [](CutOptions& o, const std::string&) { return o.force = true; }},
    {"play", 'p', nullptr, "play the fragment instead of saving it",
     [](CutOptions& o, const std::string&) { return o.play = true; }},
    {"preview", 'P', "start|end",
     "play the 4 s preview at the start (fading out) or before the end (fading in)",
     [](CutOptions& o, const std::string& v) {
         o.preview = v;
         return v == "start" || v == "end";
     }},
    {"fade-in", 'I', "S", "fade in over S seconds: 0 (off), 0.5, 1, 2 or 3 (default 0)",
     [](CutOptions& o, const std::string& v) { return apply_fade(o.save.fade_in_seconds, v); }},
    {"fade-out", 'O', "S", "fade out over S seconds: 0 (off), 0.5, 1, 2 or 3 (default 0)",
     [](CutOptions& o, const std::string& v) { return apply_fade(o.save.fade_out_seconds, v); }},
    {"level", 'L', "normal|louder|unchanged",
     "normal: peak raised to 75 %; louder: -12 LUFS, true peak under -1 dB; unchanged: no gain",
     [](CutOptions& o, const std::string& v) {
         const auto level = audio::level_from_text(v);
         if (level) o.save.level = *level;
         return level.has_value();
     }},
    {"no-declick", 'D', nullptr, "no 10 ms ramps at the ends (they keep the ring from clicking)",
     [](CutOptions& o, const std::string&) { return !(o.save.declick = false); }},
    {"no-info-frame", 'N', nullptr,
     "bare MP3 frames, without the Info frame that makes players keep the exact length",
     [](CutOptions& o, const std::string&) { return !(o.save.info_frame = false); }},
    {"info", 'i', nullptr,
     "print what INPUT holds (format, channels, rate, bits, bitrate, length, name) and stop",
     [](CutOptions& o, const std::string&) { return o.info = true; }},
    {"peaks", 'k', "FILE", "write the whole song's peaks as JSON (for waveform viewers) and stop",
     [](CutOptions& o, const std::string& v) {
         o.peaks = v;
         return !v.empty();
     }},
    {"waveform", 'w', "FILE", "draw the whole song's waveform as a PNG picture and stop",
     [](CutOptions& o, const std::string& v) {
         o.waveform = v;
         return !v.empty();
     }},
    {"pixels-per-second", 'x', "N", "peak pairs a second in --peaks (default 100)",
     [](CutOptions& o, const std::string& v) {
         return parse_count(v, 1, 48000, o.pixels_per_second);
     }},
    {"size", 'z', "WxH", "the --waveform picture's size (default 800x120)",
     [](CutOptions& o, const std::string& v) { return parse_size(v, o.width, o.height); }},
    {"quiet", 'q', nullptr, "no progress bar",
     [](CutOptions& o, const std::string&) { return o.quiet = true; }},
    {"help", 'h', nullptr, "show this help",
     [](CutOptions& o, const std::string&) { return o.help = true; }},
};

// Returns the first entry with that long name; a null result becomes "unknown option".
const Option* find_long(const std::string& name) {
    for (const Option& o : kOptions)
        if (name == o.long_name) return &o;
    return nullptr;
}

const Option* find_short(char name) {
    for (const Option& o : kOptions)
        if (name == o.short_name) return &o;
    return nullptr;
}

}  // namespace

bool parse_options(const std::vector<std::string>& args, CutOptions& options, std::string& error) {
    std::vector<std::string> inputs;
    bool options_end = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Anything after --, a lone "-", and any argument not starting with '-' counts as an
        // INPUT; how many there are is checked after the loop.
        if (options_end || arg.size() < 2 || arg[0] != '-') {
            inputs.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_end = true;
            continue;
        }
        const Option* option;
        std::string shown = arg, value;
        bool has_value = false;
        if (arg[1] == '-') {
            const size_t equals = arg.find('=');
            // With no '=', equals is npos, so equals - 2 is still huge and substr takes the rest.
            // "--start=12" gives name start and value 12, while "--start" gives the name alone.
            option = find_long(arg.substr(2, equals - 2));
            if (equals != std::string::npos) {
                shown = arg.substr(0, equals);
                value = arg.substr(equals + 1);
                has_value = true;
            }
        } else {
            // Short options must stand alone: "-s12" and bundled switches such as "-fq" are
            // unknown options.
            option = arg.size() == 2 ? find_short(arg[1]) : nullptr;
        }
        if (!option) {
            error = "unknown option " + shown;
            return false;
        }
        if (option->value_name && !has_value) {
            if (i + 1 >= args.size()) {
                error = shown + " needs a " + option->value_name;
                return false;
            }
            // The next argument becomes the value whatever it looks like, so "-s -e" gives --start
            // the text -e.
            value = args[++i];
        } else if (!option->value_name && has_value) {
            error = shown + " takes no value";
            return false;
        }
        if (!option->apply(options, value)) {
            error = "bad value for " + shown + ": '" + value + "'";
            // Every switch's apply returns true, so only options with a value get here, and
            // value_name is never null.
            if (std::string_view(option->value_name) == "TIME")
                error += " (give seconds such as 12.5, or minutes and seconds such as 1:02.5)";
            return false;
        }
    }
    // --help skips every later check, even the INPUT count.
    if (options.help) return true;
    if (inputs.size() != 1) {
        error = inputs.empty() ? "no INPUT file given" : "more than one INPUT file given";
        return false;
    }
    options.input = inputs[0];
    if (options.info) return true;
    // The order of these checks decides which mode wins. --info ignores everything else, then
    // --peaks or --waveform refuse any ringtone option, and only after that are --start and --end
    // required.
    if (!options.peaks.empty() || !options.waveform.empty()) {
        if (options.start || options.end || options.play || !options.preview.empty() ||
            !options.output.empty()) {
            error = "--peaks and --waveform take the whole song and make no ringtone";
            return false;
        }
        return true;
    }
    if (!options.start || !options.end) {
        // When both are missing, the message names --start.
        error = options.start ? "no --end given" : "no --start given";
        return false;
    }
    if (options.play && !options.preview.empty()) {
        error = "give --play or --preview, not both";
        return false;
    }
    if (options.force && options.output.empty()) {
        error = "--force needs an --output to replace";
        return false;
    }
    if ((options.play || !options.preview.empty()) && !options.output.empty()) {
        error = "--output has no use when only playing";
        return false;
    }
    return true;
}

std::string usage_text() {
    std::string text =
        "Usage: tunelathe-cut INPUT --start TIME --end TIME [--output FILE [--force]]\n"
        "       tunelathe-cut INPUT --start TIME --end TIME --play | --preview start|end\n"
        "       tunelathe-cut INPUT --info\n"
        "       tunelathe-cut INPUT [--peaks FILE.json] [--waveform FILE.png [--size WxH]]\n"
        "\n"
        "Makes a ringtone from a fragment of INPUT (WAV, MP3, FLAC, Ogg Vorbis, Opus,\n"
        "AAC in MP4 or bare, or Musepack): mixed to mono, raised to 75 % of full scale\n"
        "when quieter (or made louder, or left as it is: --level), faded in and out as\n"
        "asked, with 10 ms ramps at the ends against clicks, and saved as a\n"
        "constant-bitrate MP3 of 32 or 64 kbit/s whose Info frame makes players keep\n"
        "its exact length.\n"
        "With --play or --preview it plays instead, on the sound device.\n"
        "TIME is in seconds (12.5) or minutes and seconds (1:02.5).\n"
        "\n"
        "Options:\n";
    for (const Option& o : kOptions) {
        std::string left = std::string("  -") + o.short_name + ", --" + o.long_name;
        if (o.value_name) left += std::string(" ") + o.value_name;
        // Pads the left column to 24 characters but always leaves at least two spaces. "  -s,
        // --start TIME" (18) grows to 24, and "  -x, --pixels-per-second N" (27) grows to 29.
        left.resize(std::max<size_t>(left.size() + 2, 24), ' ');
        text += left + o.help + "\n";
    }
    text +=
        "\n"
        "Ctrl-C cancels and leaves no file, or stops playing. Exit status: 0 done,\n"
        "1 failed, 2 bad command line, 130 cancelled.\n";
    return text;
}

}  // namespace cut
