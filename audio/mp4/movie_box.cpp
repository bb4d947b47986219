/*
 * Reads an MP4 movie box and describes its first sound track. read_movie_box() takes the movie
 * timescale and notes whether an mvex box makes the file fragmented. It then stops at the first
 * trak whose handler is 'soun'. read_audio_track() reads that track's media timescale, sample
 * entry, sample table and edit list. The entry must be a plain 'mp4a' whose esds names AAC of a
 * decodable object type. A missed find_box returns a view with ok() cleared, so chained lookups
 * stay failed and their reads yield zeros.
 */
#include "audio/mp4/movie_box.h"

#include <string_view>

#include "audio/mp4/box.h"
#include "audio/mp4/es_descriptor.h"
#include "audio/mp4/sample_table.h"

namespace audio {

namespace {

constexpr uint8_t kMpeg4Audio = 0x40;
constexpr uint8_t kMpeg2AacMain = 0x66;
constexpr uint8_t kMpeg2AacSsr = 0x68;

// The timescale of an mvhd or mdhd body (and its duration, for mdhd).
uint32_t read_timescale(ByteView header, uint64_t* duration = nullptr) {
    // The version byte decides whether times and duration are 32 or 64 bits.
    const uint8_t version = header.u8();
    header.skip(3);
    header.skip(version == 1 ? 16 : 8);  // creation and modification times
    const uint32_t timescale = header.u32();
    const uint64_t d = version == 1 ? header.u64() : header.u32();
    if (duration) *duration = d;
    // A short or missing header gives 0, which read_audio_track reports as damaged.
    return header.ok() ? timescale : 0;
}

uint32_t track_id_of(ByteView trak) {
    ByteView tkhd = find_box(trak, box_type("tkhd"));
    const uint8_t version = tkhd.u8();
    tkhd.skip(3);
    tkhd.skip(version == 1 ? 16 : 8);  // creation and modification times
    // Yields 0 when tkhd is missing or short.
    return tkhd.u32();
}

// The track's defaults for its fragments, from the movie's track extends box.
FragmentDefaults fragment_defaults(ByteView mvex, uint32_t track_id) {
    FragmentDefaults d;
    d.track_id = track_id;
    for (Box trex; next_box(mvex, trex);) {
        if (trex.type != box_type("trex")) continue;
        ByteView b = trex.body;
        b.skip(4);  // version, flags
        if (b.u32() != track_id) continue;
        b.skip(4);  // sample description index
        d.sample_duration = b.u32();
        d.sample_size = b.u32();
        // A short trex falls back to defaults holding only the track ID, instead of keeping
        // partial values.
        if (!b.ok()) d = FragmentDefaults{track_id};
        break;
    }
    return d;
}

uint32_t handler_of(ByteView mdia) {
    ByteView hdlr = find_box(mdia, box_type("hdlr"));
    hdlr.skip(8);  // version, flags, pre-defined
    // A missing hdlr reads as 0, which never equals 'soun'.
    return hdlr.u32();
}

std::optional<EditTrim> read_edit_list(ByteView trak) {
    ByteView elst = find_box(find_box(trak, box_type("edts")), box_type("elst"));
    const uint8_t version = elst.u8();
    elst.skip(3);
    const uint32_t count = elst.u32();
    // Checking ok() stops at a cut-short list however large the stated count.
    for (uint32_t i = 0; i < count && elst.ok(); ++i) {
        EditTrim edit;
        edit.duration = version == 1 ? elst.u64() : elst.u32();
        edit.media_time =
            version == 1 ? static_cast<int64_t>(elst.u64()) : static_cast<int32_t>(elst.u32());
        elst.skip(4);  // rate
        // An empty edit (media time -1) delays the start; the first one that
        // shows media tells where the music begins.
        if (elst.ok() && edit.media_time >= 0) return edit;
    }
    return std::nullopt;
}

// Whether any child box of the sample entry says its samples are protected.
bool protected_entry(ByteView children) {
    for (Box box; next_box(children, box);) {
        if (box.type == box_type("sinf")) return true;
    }
    return false;
}

// The stream descriptor of an 'mp4a' entry: a child, or inside a QuickTime 'wave'.
ByteView find_esds(ByteView children) {
    ByteView esds = find_box(children, box_type("esds"));
    if (esds.ok()) return esds;
    // When esds is not a direct child, it is looked for inside a 'wave' box.
    return find_box(find_box(children, box_type("wave")), box_type("esds"));
}

OpenFailure read_sample_entry(ByteView stsd, Mp4AudioTrack& track) {
    stsd.skip(8);  // version, flags, entry count
    Box entry;
    // Only the first sample entry is examined.
    if (!next_box(stsd, entry)) return OpenFailure::damaged;
    if (entry.type == box_type("enca") || entry.type == box_type("drms"))
        return OpenFailure::unsupported;
    if (entry.type != box_type("mp4a")) return OpenFailure::unsupported;
    ByteView body = entry.body;
    body.skip(8);  // reserved, data reference index
    const uint16_t version = body.u16();
    body.skip(18);  // revision, vendor, channels, sample size, compression, packet size, rate
    // Versions 1 and 2 of the sound entry add 16 and 36 bytes before the child boxes.
    if (version == 1) body.skip(16);
    if (version == 2) body.skip(36);
    if (!body.ok()) return OpenFailure::damaged;
    // What remains of the body after the fixed fields is the entry's child boxes.
    if (protected_entry(body)) return OpenFailure::unsupported;

    const auto es = parse_es_descriptor(find_esds(body));
    if (!es) return OpenFailure::damaged;
    const bool aac = es->object_type == kMpeg4Audio ||
                     (es->object_type >= kMpeg2AacMain && es->object_type <= kMpeg2AacSsr);
    if (!aac) return OpenFailure::unsupported;
    const auto config = parse_aac_config(es->decoder_config.data(), es->decoder_config.size());
    if (!config) return OpenFailure::damaged;
    // The object type tested here is the core one, after any SBR or PS wrapping.
    if (!aac_object_type_decodable(config->object_type)) return OpenFailure::unsupported;
    track.decoder_config = es->decoder_config;
    track.config = *config;
    track.average_bitrate = es->average_bitrate;
    return OpenFailure::none;
}

OpenFailure read_audio_track(ByteView trak, ByteView mdia, uint64_t file_size,
                             Mp4AudioTrack& track) {
    uint64_t mdhd_duration = 0;
    track.media_timescale = read_timescale(find_box(mdia, box_type("mdhd")), &mdhd_duration);
    if (track.media_timescale == 0) return OpenFailure::damaged;
    ByteView stbl = find_box(find_box(mdia, box_type("minf")), box_type("stbl"));
    ByteView stsd = find_box(stbl, box_type("stsd"));
    if (!stsd.ok()) return OpenFailure::damaged;
    if (const OpenFailure f = read_sample_entry(stsd, track); f != OpenFailure::none) return f;

    SampleTable table;
    if (const OpenFailure f = read_sample_table(stbl, file_size, table); f != OpenFailure::none)
        return f;
    track.samples = std::move(table.samples);
    // The sample table's duration is preferred; mdhd's is used when the table gives 0.
    track.media_duration = table.duration ? table.duration : mdhd_duration;
    track.edit = read_edit_list(trak);
    return OpenFailure::none;
}

// The text of the iTunes freeform tag "iTunSMPB" in moov/udta/meta/ilst.
std::optional<ItunesGapless> read_itunes_gapless(ByteView moov) {
    ByteView meta = find_box(find_box(moov, box_type("udta")), box_type("meta"));
    // A full box, except in QuickTime-style files, whose meta starts with its
    // handler at once.
    ByteView after_header = meta;
    after_header.skip(4);
    // If "hdlr" sits four bytes in, those four bytes are a child box's size, not version and
    // flags, so nothing is skipped.
    if (!after_header.peek_is("hdlr")) meta.skip(4);
    ByteView ilst = find_box(meta, box_type("ilst"));
    for (Box item; next_box(ilst, item);) {
        if (item.type != box_type("----")) continue;
        std::string_view name, value;
        for (Box part; next_box(item.body, part);) {
            ByteView b = part.body;
            // The name body has four bytes before its text, and the data body has eight.
            if (part.type == box_type("name") && b.skip(4)) {
                name = {reinterpret_cast<const char*>(b.here()), b.remaining()};
            } else if (part.type == box_type("data") && b.skip(8)) {
                value = {reinterpret_cast<const char*>(b.here()), b.remaining()};
            }
        }
        // Returns at the first freeform item named iTunSMPB, even when its text does not parse.
        if (name == "iTunSMPB") return parse_itunes_gapless(value);
    }
    return std::nullopt;
}

}  // namespace

Mp4Result read_movie_box(ByteView moov, uint64_t file_size) {
    Mp4Result result;
    Mp4AudioTrack& track = result.track;
    track.movie_timescale = read_timescale(find_box(moov, box_type("mvhd")));
    const ByteView mvex = find_box(moov, box_type("mvex"));
    result.fragmented = mvex.ok();

    bool any_track = false;
    ByteView children = moov;
    for (Box box; next_box(children, box);) {
        if (box.type != box_type("trak")) continue;
        any_track = true;
        ByteView mdia = find_box(box.body, box_type("mdia"));
        // Tracks of other kinds are passed over.
        if (handler_of(mdia) != box_type("soun")) continue;
        result.failure = read_audio_track(box.body, mdia, file_size, track);
        // In a fragmented file an empty sample table is not damage; the track's trex defaults are
        // recorded instead.
        if (result.fragmented)
            result.fragment_defaults = fragment_defaults(mvex, track_id_of(box.body));
        else if (result.failure == OpenFailure::none && track.samples.empty())
            result.failure = OpenFailure::damaged;
        // The gapless tag is read only once the track has opened without failure.
        if (result.failure == OpenFailure::none) track.itunes = read_itunes_gapless(moov);
        return result;
    }
    // A broken child box ends the walk with ok() cleared before any sound track was found.
    if (!children.ok())
        result.failure = OpenFailure::damaged;
    else
        result.failure = any_track ? OpenFailure::unsupported : OpenFailure::not_audio;
    return result;
}

}  // namespace audio
