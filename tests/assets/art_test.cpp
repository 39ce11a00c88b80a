// Checks the art set against its manifest and against what the renderer's SVG
// rasteriser (nanosvg inside SDL2_image) can draw.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/assets/svg_tags.h"

namespace vt::art_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The asset root arrives as a macro at compile time, and the paths in these tests are built from
// it.
const fs::path kArtDir = fs::path(VT_TEST_ASSET_DIR) / "art";

// A file that cannot be opened gives an empty string instead of an error. RootSize then reports 0
// x 0 for it, so the tests that assert a positive size fail there.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// Parses the manifest once for the whole suite and shares it between the cases, which only read
// it.
class ArtManifest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::ifstream in(kArtDir / "manifest.json");
    // ASSERT_TRUE leaves just this function, so on failure manifest_ stays null and the null check
    // in SetUp covers it.
    ASSERT_TRUE(in) << "cannot open " << (kArtDir / "manifest.json");
    // With exceptions off, bad JSON yields a discarded value instead of a throw, which is why
    // SetUp asks is_discarded().
    manifest_ = new json(json::parse(in, nullptr, /*allow_exceptions=*/false));
  }
  static void TearDownTestSuite() {
    delete manifest_;
    // The suite can be set up again in one process, as with --gtest_repeat, so the pointer must
    // not keep its deleted target.
    manifest_ = nullptr;
  }

  // Every case needs a parsed manifest with a sprite table.
  void SetUp() override {
    // The order matters: the pointer is tested before it is used, and the key before at(), which
    // throws when it is absent. A fatal failure in SetUp keeps the test body from running, so the
    // cases may call Sprites() without checks of their own.
    ASSERT_TRUE(manifest_ != nullptr && !manifest_->is_discarded() &&
                manifest_->contains("sprites") && manifest_->at("sprites").is_object())
        << "manifest.json is missing, invalid or has no \"sprites\" object";
  }

  // Returns a reference into the shared document, valid until TearDownTestSuite deletes it.
  static const json& Sprites() { return manifest_->at("sprites"); }

  static json* manifest_;
};

json* ArtManifest::manifest_ = nullptr;

TEST_F(ArtManifest, NamesEachSpriteAfterItsFile) {
  // The checks below sit in a loop that would pass on an empty table, so a minimum count is
  // required first.
  EXPECT_GT(Sprites().size(), 100u);
  for (const auto& [name, entry] : Sprites().items()) {
    // This has to be fatal: operator[] on a const json value is undefined for a missing key, and
    // get<std::string>() throws on a non-string.
    ASSERT_TRUE(entry.contains("file") && entry["file"].is_string()) << name;
    EXPECT_EQ(entry["file"].get<std::string>(), name + ".svg") << name;
    EXPECT_TRUE(fs::is_regular_file(kArtDir / entry["file"].get<std::string>()))
        << name << ": missing " << entry["file"];
  }
}

// Looks from the folder to the manifest, the opposite direction to the test above.
TEST_F(ArtManifest, ListsEverySvgOfTheFolder) {
  std::set<std::string> listed;
  // An entry without a file name adds "" to the set, which matches no file and so upsets the count
  // at the end.
  for (const auto& [name, entry] : Sprites().items()) listed.insert(entry.value("file", ""));
  size_t found = 0;
  for (const auto& item : fs::recursive_directory_iterator(kArtDir)) {
    if (item.path().extension() != ".svg") continue;
    ++found;
    // generic_string() joins folders with forward slashes on every platform, so the result can be
    // compared with the manifest's text.
    std::string relative = fs::relative(item.path(), kArtDir).generic_string();
    EXPECT_TRUE(listed.count(relative)) << relative << " is not in manifest.json";
  }
  // Once each file found is known to be listed, equal counts also mean that no listed name lacks a
  // file. Two entries that share one file count once, because listed is a set.
  EXPECT_EQ(found, listed.size());
}

// The type test comes first because json values of different types still compare, by type order,
// so a string could otherwise pass. Both ends, 0 and 1, are allowed.
bool IsFraction(const json& v) {
  return v.is_number() && v >= 0.0 && v <= 1.0;
}

TEST_F(ArtManifest, EntriesDescribeTheirArtConsistently) {
  for (const auto& [name, entry] : Sprites().items()) {
    SCOPED_TRACE(name);
    // The SVG's own root size is the reference that the size and border of the entry are held
    // against.
    SvgSize size = RootSize(ReadText(kArtDir / entry.value("file", "")));
    ASSERT_GT(size.width, 0);
    ASSERT_GT(size.height, 0);
    bool world = entry.contains("unitsPerWorldUnit");
    // A sprite is either world art (scaled by units) or UI art (sized in reference px).
    EXPECT_NE(world, entry.contains("size"));
    // An entry with neither key has already failed the check above; the second condition keeps it
    // from reading a "size" that is not there.
    if (world) {
      EXPECT_EQ(entry["unitsPerWorldUnit"], 100);
    } else if (entry.contains("size")) {
      // Numbers in json compare by value, so [64, 32] written as integers equals the doubles 64.0
      // and 32.0 read from the SVG.
      EXPECT_EQ(entry["size"], json::array({size.width, size.height}));
    }
    if (entry.contains("pivot")) {
      ASSERT_TRUE(entry["pivot"].is_array() && entry["pivot"].size() == 2);
      EXPECT_TRUE(IsFraction(entry["pivot"][0]) && IsFraction(entry["pivot"][1]));
    }
    if (entry.contains("border")) {
      const json& b = entry["border"];
      // Fatal, because the indexing below needs four elements. Elements 0 and 2 are taken off the
      // width, 1 and 3 off the height: [20, 10, 20, 10] on 48 x 32 art leaves a centre of 8 x 12,
      // while a width of 40 would fail because the comparison is strict.
      ASSERT_TRUE(b.is_array() && b.size() == 4);
      for (const json& v : b) EXPECT_TRUE(v.is_number() && v >= 0);
      // The stretchable centre must keep a positive size.
      EXPECT_LT(b[0].get<double>() + b[2].get<double>(), size.width);
      EXPECT_LT(b[1].get<double>() + b[3].get<double>(), size.height);
    }
    // Unlike the pivot, an anchor has no range check, so a point outside the art is accepted.
    if (entry.contains("anchors")) {
      for (const auto& [anchor, point] : entry["anchors"].items()) {
        ASSERT_TRUE(point.is_array() && point.size() == 2) << anchor;
        EXPECT_TRUE(point[0].is_number() && point[1].is_number()) << anchor;
      }
    }
  }
}

TEST_F(ArtManifest, AnimationFramesNameListedSprites) {
  // The "animations" key itself is required, though an empty table passes.
  ASSERT_TRUE(manifest_->contains("animations"));
  for (const auto& [name, anim] : manifest_->at("animations").items()) {
    ASSERT_TRUE(anim.contains("frames") && anim["frames"].is_array()) << name;
    EXPECT_GE(anim["frames"].size(), 2u) << name;
    EXPECT_TRUE(anim.contains("fps") && anim["fps"].is_number() && anim["fps"] > 0) << name;
    for (const json& frame : anim["frames"]) {
      // is_string() guards get<std::string>(), which throws on any other type.
      EXPECT_TRUE(frame.is_string() && Sprites().contains(frame.get<std::string>()))
          << name << ": frame " << frame << " is not a sprite";
    }
  }
}

// Faces are swapped on top of a body, so each body needs all three faces at its own size.
TEST_F(ArtManifest, FaceLayersMatchTheirBodies) {
  const std::string kFace = "_face_";
  std::set<std::string> bodies_with_faces;
  for (const auto& [name, entry] : Sprites().items()) {
    // The text before the marker names the body: "cat_face_angry" is split at 3 and leads to
    // "cat_body". Names without the marker are not faces and are skipped.
    size_t at = name.find(kFace);
    if (at == std::string::npos) continue;
    std::string body = name.substr(0, at) + "_body";
    bodies_with_faces.insert(body);
    // Fatal, since the lookups of Sprites()[body] below are only valid for a key that exists.
    ASSERT_TRUE(Sprites().contains(body)) << name << " has no " << body;
    SvgSize face_size = RootSize(ReadText(kArtDir / entry.value("file", "")));
    SvgSize body_size = RootSize(ReadText(kArtDir / Sprites()[body].value("file", "")));
    EXPECT_EQ(face_size.width, body_size.width) << name;
    EXPECT_EQ(face_size.height, body_size.height) << name;
    // A missing pivot reads as null on either side, so two sprites without one agree, while a
    // pivot on just one of them fails.
    EXPECT_EQ(entry.value("pivot", json()), Sprites()[body].value("pivot", json())) << name;
  }
  // Guards against a renamed marker or suffix that would leave both loops with nothing to check.
  EXPECT_GE(bodies_with_faces.size(), 3u);
  // The loop above goes from a face to its body; this one goes back from the body to all its
  // faces. A body with no face at all never enters the set and is not checked.
  for (const std::string& body : bodies_with_faces) {
    std::string stem = body.substr(0, body.size() - std::string("_body").size());
    for (const char* face : {"normal", "scared", "angry"}) {
      EXPECT_TRUE(Sprites().contains(stem + kFace + face))
          << body << " lacks the " << face << " face";
    }
  }
}

// Rasterises every sprite at a small bounded size, as the renderer would for a
// low pixel density, and requires visible pixels.
TEST_F(ArtManifest, EverySpriteRastersToVisiblePixels) {
  for (const auto& [name, entry] : Sprites().items()) {
    SCOPED_TRACE(name);
    fs::path path = kArtDir / entry.value("file", "");
    SvgSize size = RootSize(ReadText(path));
    ASSERT_GT(size.width, 0);
    ASSERT_GT(size.height, 0);
    // Shrinks the longer side to 128 and never enlarges: 512 x 256 gets scale 0.25 and becomes 128
    // x 64, while 64 x 64 stays as it is.
    double scale = std::min(1.0, 128.0 / std::max(size.width, size.height));
    // Very thin art would round to zero: 1000 x 2 scales to 128 x 0.256, and the lower bound makes
    // that height 1.
    int w = std::max(1, static_cast<int>(std::lround(size.width * scale)));
    int h = std::max(1, static_cast<int>(std::lround(size.height * scale)));

    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    ASSERT_NE(rw, nullptr) << SDL_GetError();
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, w, h);
    // The SVG loader does not close the stream it is given. Closing it before the assertion
    // releases it on failure too.
    SDL_RWclose(rw);
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    // RGBA32 fixes the byte order in memory as R, G, B, A on any endianness, so the loop below
    // finds alpha at byte 3 of each pixel.
    SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(img, nullptr) << SDL_GetError();
    EXPECT_GT(img->w, 0);
    EXPECT_GT(img->h, 0);

    int visible = 0;
    for (int y = 0; y < img->h; ++y) {
      // Rows are stepped by pitch because a surface may pad them beyond w * 4 bytes.
      const Uint8* row = static_cast<const Uint8*>(img->pixels) + y * img->pitch;
      // Any alpha above zero counts, so faint or white art is still visible.
      for (int x = 0; x < img->w; ++x) visible += row[x * 4 + 3] > 0 ? 1 : 0;
    }
    EXPECT_GT(visible, 0) << "rasterised to nothing";
    SDL_FreeSurface(img);
  }
}

// Walks the folder without the fixture, so it runs even when the manifest is broken. ADD_FAILURE
// is not fatal, so one run reports the problems of all files.
TEST(ArtFolder, EverySvgStaysInsideTheRasteriserSubset) {
  for (const auto& item : fs::recursive_directory_iterator(kArtDir)) {
    if (item.path().extension() != ".svg") continue;
    std::string relative = fs::relative(item.path(), kArtDir).generic_string();
    for (const std::string& p : CheckSvgSubset(ReadText(item.path()))) {
      ADD_FAILURE() << relative << ": " << p;
    }
  }
}

// The subset check itself, on small hand-made files.
struct SubsetCase {
  // Also turned into the test's name, with everything but letters and digits removed.
  const char* what;
  const char* svg;
  const char* expected;  // substring of the one expected problem, or "" for none
};

class SvgSubsetCheck : public ::testing::TestWithParam<SubsetCase> {};

// An exact count is demanded, so a case must be legal in every respect but the one it is about.
TEST_P(SvgSubsetCheck, ReportsExactlyTheFault) {
  const SubsetCase& c = GetParam();
  std::vector<std::string> problems = CheckSvgSubset(c.svg);
  if (std::string(c.expected).empty()) {
    // The streamed message is evaluated only when the check fails, that is, when front() exists.
    EXPECT_TRUE(problems.empty()) << problems.front();
    return;
  }
  ASSERT_EQ(problems.size(), 1u) << c.what;
  EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
}

// Left open on purpose: the user appends the content and the closing tag.
constexpr const char* kHead =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\" viewBox=\"0 0 10 10\">";

// The cases with an empty expectation mark the edges of the rules: percentages pass in a
// bounding-box gradient, plain numbers pass with userSpaceOnUse, and dashes pass on a path or when
// set to "none".
INSTANTIATE_TEST_SUITE_P(
    Cases, SvgSubsetCheck,
    ::testing::Values(
        SubsetCase{"clean file",
                   "<svg width=\"10\" height=\"10\"><defs><linearGradient id=\"a\" x1=\"0%\" "
                   "y2=\"100%\"><stop offset=\"0\" stop-color=\"#ffffff\"/></linearGradient>"
                   "</defs><rect width=\"10\" height=\"10\" style=\"fill:url(#a);stroke:none\"/>"
                   "</svg>",
                   ""},
        SubsetCase{"text element", "<svg><text x=\"1\">Hi</text></svg>", "<text>"},
        SubsetCase{"use element", "<svg><use x=\"1\"/></svg>", "<use>"},
        SubsetCase{"filter attribute", "<svg><g filter=\"x\"></g></svg>", "filter"},
        SubsetCase{"named colour", "<svg><rect fill=\"red\"/></svg>", "not #rrggbb"},
        SubsetCase{"short hex colour in style", "<svg><rect style=\"stroke:#fff\"/></svg>",
                   "not #rrggbb"},
        SubsetCase{"missing gradient", "<svg><rect fill=\"url(#nope)\"/></svg>", "url(#nope)"},
        SubsetCase{"duplicate id",
                   "<svg><defs><radialGradient id=\"g\"/><radialGradient id=\"g\"/></defs></svg>",
                   "duplicate id"},
        SubsetCase{"fractional bounding-box gradient",
                   "<svg><defs><linearGradient id=\"g\" x2=\"1\"/></defs></svg>", "x2=\"1\""},
        SubsetCase{"dashed circle", "<svg><circle r=\"4\" stroke-dasharray=\"2 1\"/></svg>",
                   "stroke-dasharray on <circle>"},
        SubsetCase{"dashed ellipse in style",
                   "<svg><ellipse rx=\"4\" ry=\"2\" style=\"stroke-dasharray:2 1\"/></svg>",
                   "stroke-dasharray on <ellipse>"},
        SubsetCase{"dashed arcs and undashed circle",
                   "<svg><path d=\"M0 0 A4 4 0 0 1 4 4\" stroke-dasharray=\"2 1\"/>"
                   "<circle r=\"4\" stroke-dasharray=\"none\"/></svg>",
                   ""},
        SubsetCase{"user-space gradient may use units",
                   "<svg><defs><linearGradient id=\"g\" gradientUnits=\"userSpaceOnUse\" "
                   "x2=\"40\"/></defs></svg>",
                   ""}),
    [](const ::testing::TestParamInfo<SubsetCase>& paramInfo) {
      std::string name;
      // GoogleTest wants unique names of plain characters: "named colour" becomes "namedcolour".
      // Two descriptions that differ only in spaces or punctuation would collide.
      for (const char* p = paramInfo.param.what; *p; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      }
      return name;
    });

TEST(SvgRootSize, ReadsWidthAndHeightOfTheRoot) {
  // The inner rect has a size of its own, 3 x 4, to show that only the root's is read.
  SvgSize size = RootSize(std::string(kHead) + "<rect width=\"3\" height=\"4\"/></svg>");
  EXPECT_DOUBLE_EQ(size.width, 10);
  EXPECT_DOUBLE_EQ(size.height, 10);
  EXPECT_DOUBLE_EQ(RootSize("<g width=\"5\"/>").width, 0);
}

}  // namespace
}  // namespace vt::art_test
