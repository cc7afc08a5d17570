// The shipped pictures are stored as small as a lossless encoding allows
// (tools/assets/optimise): each must still decode, through the game's own
// loader, to the very pixels recorded in tests/fixtures/picture_pixels.txt
// from the pictures as first made: the same size, the same pixel format (an
// RGB background is written, an RGBA one blended) and the same bytes.
//   TAPPALOO_RECORD_PIXELS=1 unit_tests --gtest_filter='Pictures.*'
// records the table again, on purpose, from images/ as it is.
#include <gtest/gtest.h>
#include <raylib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSource = TAPPALOO_SOURCE_DIR;

struct Decoded {
    int width = 0, height = 0, format = 0;
    std::uint64_t digest = 0;
};

// FNV-1a over the decoded bytes: enough to tell any changed pixel.
std::uint64_t Digest(const unsigned char* data, size_t size) {
    std::uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
    return h;
}

Decoded Decode(const fs::path& file) {
    Image image = LoadImage(file.string().c_str());
    Decoded d{image.width, image.height, image.format, 0};
    if (image.data != nullptr) {
        d.digest = Digest(static_cast<const unsigned char*>(image.data),
                          static_cast<size_t>(GetPixelDataSize(image.width, image.height, image.format)));
    }
    UnloadImage(image);
    return d;
}

std::vector<std::string> ShippedPngs() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(kSource / "images")) {
        if (e.path().extension() == ".png") names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string Row(const std::string& name, const Decoded& d) {
    std::ostringstream row;
    row << name << ' ' << d.width << ' ' << d.height << ' ' << d.format << ' ' << std::hex << d.digest;
    return row.str();
}

}  // namespace

TEST(Pictures, EveryPngDecodesToTheRecordedPixels) {
    const fs::path table = kSource / "tests/fixtures/picture_pixels.txt";
    SetTraceLogLevel(LOG_WARNING);
    if (std::getenv("TAPPALOO_RECORD_PIXELS") != nullptr) {
        std::ofstream out(table);
        for (const std::string& name : ShippedPngs()) out << Row(name, Decode(kSource / "images" / name)) << '\n';
        GTEST_SKIP() << "recorded " << table;
    }
    std::map<std::string, std::string> recorded;
    std::ifstream in(table);
    for (std::string line; std::getline(in, line);) recorded[line.substr(0, line.find(' '))] = line;
    ASSERT_FALSE(recorded.empty()) << table << " is missing";

    const std::vector<std::string> shipped = ShippedPngs();
    EXPECT_EQ(shipped.size(), recorded.size()) << "a picture was added or removed without recording its pixels";
    for (const std::string& name : shipped) {
        const Decoded d = Decode(kSource / "images" / name);
        EXPECT_GT(d.width, 0) << name << " does not decode";
        EXPECT_EQ(Row(name, d), recorded[name]) << name << " decodes to other pixels than were recorded";
    }
}
