// Conformance with the PNG test suite. Each valid file is compared with its
// JSON twin: straight RGBA, rows top first, in the file's own bit depth. The
// loader keeps the high byte of 16-bit channels, so a 16-bit file is compared
// with its "_to8" twin (the suite's 8-bit reduction, which rounds and so may
// differ by one) or, where the suite has none, with the high bytes of its
// 16-bit twin. The twin is then premultiplied as the loader does it; the
// tolerance of 1 covers the two ways of reducing.

#include "support/LogCapture.h"

#include "engine/render/Image.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::Image;
using testing_support::LogCapture;

// The suite lives in the repository, so a missing folder is a broken checkout.
fs::path suiteDir() { return fs::path(DOVETIDE_SOURCE_DIR) / "tests" / "data" / "pngsuite"; }

std::vector<std::uint8_t> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> suiteFiles(const fs::path& dir, bool corrupt) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir / "png")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".png" && (name.front() == 'x') == corrupt) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Width, height and bit depth as the file's header states them, read apart
// from the loader.
struct Header {
    int width = 0;
    int height = 0;
    int bitDepth = 0;
};
Header readHeader(const std::vector<std::uint8_t>& png) {
    auto be32 = [&png](std::size_t at) {
        return static_cast<int>((png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3]);
    };
    return png.size() >= 25 ? Header{be32(16), be32(20), png[24]} : Header{};
}

std::optional<std::vector<int>> readTwin(const fs::path& path) {
    const std::vector<std::uint8_t> text = readAll(path);
    rapidjson::Document doc;
    doc.Parse(reinterpret_cast<const char*>(text.data()), text.size());
    if (doc.HasParseError() || !doc.IsArray()) {
        return std::nullopt;
    }
    std::vector<int> values;
    values.reserve(doc.Size());
    for (const auto& v : doc.GetArray()) {
        if (!v.IsInt()) {
            return std::nullopt;
        }
        values.push_back(v.GetInt());
    }
    return values;
}

// As the loader does it: rounded to nearest.
void premultiply(std::vector<int>& rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) {
            rgba[i + c] = (rgba[i + c] * rgba[i + 3] + 127) / 255;
        }
    }
}

TEST(PngSuite, ValidFilesDecodeToTheirTwins) {
    const fs::path dir = suiteDir();
    ASSERT_TRUE(fs::is_directory(dir / "png")) << dir;
    const auto files = suiteFiles(dir, false);
    ASSERT_GE(files.size(), 150u) << "the suite looks incomplete";
    LogCapture log;
    for (const auto& file : files) {
        const std::string stem = file.stem().string();
        SCOPED_TRACE(stem);
        const std::vector<std::uint8_t> bytes = readAll(file);
        const Header header = readHeader(bytes);
        const fs::path reduced = dir / "json" / (stem + "_to8.json");
        const bool wide = header.bitDepth == 16 && !fs::exists(reduced);
        const fs::path twinPath = fs::exists(reduced) ? reduced : dir / "json" / (stem + ".json");
        auto twin = readTwin(twinPath);
        ASSERT_TRUE(twin) << "unreadable twin " << twinPath;
        if (wide) {
            for (int& v : *twin) {
                v >>= 8;
            }
        }

        const auto img = Image::decode(bytes, file.string());
        ASSERT_TRUE(img) << "refused a valid file";
        EXPECT_TRUE(img->premultiplied());
        ASSERT_EQ(img->width(), header.width);
        ASSERT_EQ(img->height(), header.height);
        ASSERT_EQ(twin->size(), static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.height) * 4);
        premultiply(*twin);

        const auto& px = img->pixels();
        int mismatches = 0;
        std::ostringstream first;
        for (std::size_t i = 0; i < twin->size(); ++i) {
            if (std::abs(px[i] - (*twin)[i]) > 1) {
                if (mismatches++ == 0) {
                    first << "pixel " << i / 4 << " channel " << i % 4 << ": got " << int{px[i]} << ", want "
                          << (*twin)[i];
                }
            }
        }
        EXPECT_EQ(mismatches, 0) << first.str();
    }
    EXPECT_TRUE(log.warnings().empty()) << (log.warnings().empty() ? "" : log.warnings().front());
}

TEST(PngSuite, CorruptFilesAreRefusedWithOneWarningEach) {
    const fs::path dir = suiteDir();
    ASSERT_TRUE(fs::is_directory(dir / "png")) << dir;
    const auto files = suiteFiles(dir, true);
    ASSERT_GE(files.size(), 10u) << "the suite looks incomplete";
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        LogCapture log;
        EXPECT_FALSE(Image::load(file.string()));
        EXPECT_EQ(log.warnings().size(), 1u);
    }
}

}  // namespace
