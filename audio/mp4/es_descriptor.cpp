#include "audio/mp4/es_descriptor.h"

namespace audio {

namespace {

constexpr uint8_t kEsTag = 0x03;
constexpr uint8_t kDecoderConfigTag = 0x04;
constexpr uint8_t kDecoderSpecificTag = 0x05;

// A descriptor: a tag, a length of one to four bytes of seven bits each, and
// that many bytes of body.
bool next_descriptor(ByteView& parent, uint8_t& tag, ByteView& body) {
    if (parent.remaining() < 2) return false;
    tag = parent.u8();
    uint32_t length = 0;
    for (int i = 0; i < 4; ++i) {
        const uint8_t b = parent.u8();
        length = length << 7 | (b & 0x7F);
        if (!(b & 0x80)) break;
    }
    body = parent.take(length);
    return parent.ok();
}

bool parse_decoder_config(ByteView body, EsDescriptor& out) {
    out.object_type = body.u8();
    body.skip(1 + 3 + 4);  // stream type, buffer size, maximum bitrate
    out.average_bitrate = body.u32();
    if (!body.ok()) return false;
    uint8_t tag = 0;
    for (ByteView inner; next_descriptor(body, tag, inner);) {
        if (tag == kDecoderSpecificTag) {
            out.decoder_config.assign(inner.here(), inner.here() + inner.size());
            break;
        }
    }
    return true;
}

}  // namespace

std::optional<EsDescriptor> parse_es_descriptor(ByteView esds) {
    if (!esds.skip(4)) return std::nullopt;  // version and flags
    uint8_t tag = 0;
    ByteView body;
    if (!next_descriptor(esds, tag, body)) return std::nullopt;
    if (tag == kEsTag) {
        body.skip(2);  // ES_ID
        const uint8_t flags = body.u8();
        if (flags & 0x80) body.skip(2);          // depends on another stream
        if (flags & 0x40) body.skip(body.u8());  // a URL
        if (flags & 0x20) body.skip(2);          // OCR stream
        if (!body.ok()) return std::nullopt;
        ByteView inner;
        while (next_descriptor(body, tag, inner)) {
            if (tag != kDecoderConfigTag) continue;
            EsDescriptor out;
            if (!parse_decoder_config(inner, out)) return std::nullopt;
            return out;
        }
        return std::nullopt;
    }
    // Some writers leave out the ES descriptor around the decoder configuration.
    EsDescriptor out;
    if (tag != kDecoderConfigTag || !parse_decoder_config(body, out)) return std::nullopt;
    return out;
}

}  // namespace audio
