#pragma once
// Small pictures for the picture and font tests: surfaces built from rows of
// colours, written as uncompressed 24-bit BMP files or stored-ZIP entries in a
// folder of the emulated device.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "host/gfx/surface.h"
#include "support/temp_dir.h"

namespace picture_test {

inline host::Surface surface(std::int32_t w, std::int32_t h, host::Pixel fill = host::kBlack) {
    return host::Surface(w, h, fill);
}

// A 24-bit bottom-up BMP; `info_size` may name a longer information header.
inline std::string bmp_bytes(const host::Surface& s, std::uint32_t info_size = 40) {
    const std::uint32_t stride = (static_cast<std::uint32_t>(s.width()) * 3 + 3) / 4 * 4;
    const std::uint32_t data_at = 14 + info_size;
    std::string b(data_at + stride * static_cast<std::uint32_t>(s.height()), '\0');
    const auto put = [&](std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, static_cast<std::uint32_t>(b.size()), 4);
    put(10, data_at, 4);
    put(14, info_size, 4);
    put(18, static_cast<std::uint32_t>(s.width()), 4);
    put(22, static_cast<std::uint32_t>(s.height()), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (std::int32_t y = 0; y < s.height(); ++y) {
        const std::size_t row = data_at + static_cast<std::size_t>(s.height() - 1 - y) * stride;
        for (std::int32_t x = 0; x < s.width(); ++x) {
            const host::Pixel p = s.at(x, y);
            b[row + 3 * x] = static_cast<char>(host::blue_of(p));
            b[row + 3 * x + 1] = static_cast<char>(host::green_of(p));
            b[row + 3 * x + 2] = static_cast<char>(host::red_of(p));
        }
    }
    return b;
}

// A stored (uncompressed) ZIP of the given entries, local headers only.
inline std::string stored_zip(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string z;
    const auto put = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) z.push_back(static_cast<char>(v >> (8 * i)));
    };
    for (const auto& [name, data] : entries) {
        put(0x04034B50, 4);
        put(10, 2);  // version
        put(0, 2);   // flags
        put(0, 2);   // method: stored
        put(0, 4);   // time, date
        put(0, 4);   // CRC (not checked)
        put(static_cast<std::uint32_t>(data.size()), 4);
        put(static_cast<std::uint32_t>(data.size()), 4);
        put(static_cast<std::uint32_t>(name.size()), 2);
        put(0, 2);
        z += name;
        z += data;
    }
    return z;
}

// A fresh folder of the emulated device for one test: files go to its host
// side, and skin_path() names a skin file in it as the device sees it.
class SkinFolder {
public:
    explicit SkinFolder(const std::string& name)
        : device_(u"\\pictures\\" + std::u16string(name.begin(), name.end())),
          host_(std::filesystem::path(std::getenv("TUNELATHE_ROOT")) / "pictures" / name) {
        std::filesystem::remove_all(host_);
        std::filesystem::create_directories(host_);
    }
    void write(const std::string& file, const std::string& bytes) const {
        testing_support::write_file(host_ / file, bytes);
    }
    void write_bmp(const std::string& name, const host::Surface& s) const {
        write(name + ".bmp", bmp_bytes(s));
    }
    std::u16string skin_path(const std::u16string& file = u"test.skin") const {
        return device_ + u"\\" + file;
    }
    const std::filesystem::path& host() const { return host_; }

private:
    std::u16string device_;
    std::filesystem::path host_;
};

}  // namespace picture_test
