/*
 * Draws one thumbnail per level of a game into a single PNG. makeContactSheet lays out the grid
 * and, for each level, reads the layout for the label, has openingFrame run the level in its own
 * headless game, and gives the frame to Sheet, which shrinks it, blends the label below it and at
 * the end saves the file. A level that fails leaves an empty cell marked BROKEN and the loop goes
 * on. Logging is silenced during the loop and restored before saving.
 */
#include "app/contact_sheet.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "app/headless_game.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/bitmap.h"
#include "engine/render/render_system.h"
#include "engine/render/text_engine.h"
#include "src/core/global.h"
#include "src/core/store_keys.h"
#include "src/levels/level_files.h"
#include "src/levels/solution_file.h"
#include "src/rope/levels/level_layout.h"
#include "src/rope/levels_handler.h"
#include "src/sling/controls/level_buildup.h"
#include "src/sling/levels/level_layout.h"

namespace vt::app {

namespace {

constexpr int kFrameW = 1280, kFrameH = 720;
constexpr int kScale = 4;  // thumbnails are a quarter of the frame each way
constexpr int kThumbW = kFrameW / kScale, kThumbH = kFrameH / kScale;
constexpr int kLabelH = 30, kGap = 10, kColumns = 6;
constexpr uint32_t kBackground = 0xFF202428;

struct Sheet {
  Bitmap pixels;
  void thumbnail(const Bitmap& frame, int x0, int y0) {
    // A box filter: each thumbnail pixel averages kScale × kScale frame pixels.
    for (int y = 0; y < kThumbH; ++y)
      for (int x = 0; x < kThumbW; ++x) {
        uint32_t sum[3] = {0, 0, 0};
        for (int dy = 0; dy < kScale; ++dy)
          for (int dx = 0; dx < kScale; ++dx) {
            // Clamped to the last row and column, so a frame smaller than expected repeats its
            // edge instead of being read out of bounds.
            uint32_t p = frame.at(std::min(frame.width - 1, x * kScale + dx),
                                  std::min(frame.height - 1, y * kScale + dy));
            sum[0] += (p >> 16) & 0xFF, sum[1] += (p >> 8) & 0xFF, sum[2] += p & 0xFF;
          }
        constexpr uint32_t n = kScale * kScale;
        pixels.at(x0 + x, y0 + y) =
            0xFF000000 | (sum[0] / n) << 16 | (sum[1] / n) << 8 | sum[2] / n;
      }
  }
  // White text coverage blended onto the sheet.
  void text(const Bitmap& coverage, int x0, int y0) {
    for (int y = 0; y < coverage.height; ++y)
      for (int x = 0; x < coverage.width; ++x) {
        int px = x0 + x, py = y0 + y;
        // A label wider than the space left is cut at the sheet's edge.
        if (px < 0 || py < 0 || px >= pixels.width || py >= pixels.height) continue;
        uint32_t a = coverage.at(x, y) >> 24;
        uint32_t& d = pixels.at(px, py);
        auto mix = [&](int shift) {
          // Moves the channel towards 255 by the coverage. With c = 32 and a = 128 the step is 223
          // * 128 / 255 = 111, giving 143; a = 0 leaves it unchanged and a = 255 gives full white.
          uint32_t c = (d >> shift) & 0xFF;
          return (c + ((255 - c) * a) / 255) << shift;
        };
        d = 0xFF000000 | mix(16) | mix(8) | mix(0);
      }
  }
  bool save(const std::filesystem::path& file, std::string& error) {
    // The surface borrows the bitmap's memory without copying it, so pixels must stay alive and
    // unresized until the surface is freed.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.pixels.data(), pixels.width, pixels.height, 32,
                                           pixels.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
      error = SDL_GetError();
      return false;
    }
    bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!ok) error = "cannot write " + file.string() + ": " + IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
  }
};

struct Entry {
  int level = 0;
  std::string label;
};

// Opens the level in a fresh headless game and returns its opening frame.
Bitmap openingFrame(const std::string& game, int level, const std::filesystem::path& assetDir,
                    std::string& error) {
  harness::HeadlessGame run(
      {.assetDir = assetDir, .width = kFrameW, .height = kFrameH, .draw = true});
  std::string scene;
  if (game == rope::levels::kGame) {
    store_keys::myChoosenLvl.write(level);
    scene = rope::LevelsHandler_Gibbet::levelSceneFor(level);
  } else {
    scene = "LEVEL" + std::to_string(level);
  }
  if (!run.load(scene)) {
    error = run.error();
    return {};
  }
  // These frames run before the buildup is looked for, because a missing buildup ends the wait
  // below at once.
  run.tick(1.0 / 60, 3);
  // A slingshot level reveals its pieces one by one: show it once it stands complete.
  for (int i = 0; i < 60 * 20 && game == sling::levels::kGame; ++i) {
    sling::LevelBuildup* buildup = sling::LevelBuildup::Instance.get();
    if (!buildup || buildup->built) break;
    run.tick(1.0 / 60);
  }
  auto* render = run.engine().system<RenderSystem>();
  return bitmapFromSurface(render->renderer().surface());
}

}  // namespace

int makeContactSheet(const std::string& game, const std::filesystem::path& file,
                     const std::filesystem::path& assetDir, std::ostream& err) {
  if (game != rope::levels::kGame && game != sling::levels::kGame) {
    err << "veltrane: --contact-sheet: unknown game '" << game << "' (rope or sling)\n";
    return 2;
  }
  levels::SolutionTable solutions;
  try {
    std::string label = levels::solutionFileLabel(game);
    solutions = levels::readSolutions(assetDir / label, label);
  } catch (const std::exception& e) {
    // Not fatal: the table stays empty and the labels show '?' for the shots.
    err << "veltrane: " << e.what() << " (shots shown as ?)\n";
  }
  std::vector<Entry> entries;
  std::vector<int> numbers = levels::levelNumbers(assetDir, game);
  if (numbers.empty()) {
    err << "veltrane: no level files in " << (assetDir / "levels" / game).string() << "\n";
    return 1;
  }
  // Rounds up so that a partly filled last row gets its space: 13 levels give (13 + 5) / 6 = 3
  // rows.
  int rows = (int(numbers.size()) + kColumns - 1) / kColumns;
  // One gap leads and one follows each cell: six columns are 10 + 6 * 330 = 1990 pixels wide,
  // three rows 10 + 3 * 220 = 670 high.
  Sheet sheet{Bitmap(kGap + kColumns * (kThumbW + kGap), kGap + rows * (kThumbH + kLabelH + kGap),
                     kBackground)};
  TextEngine text;
  LogSink previous = setLogSink([](LogLevel, std::string_view, std::string_view) {});
  int failed = 0;
  for (size_t i = 0; i < numbers.size(); ++i) {
    int level = numbers[i];
    std::string label = std::to_string(level) + "   ";
    std::string error;
    try {
      if (game == rope::levels::kGame)
        label += "arrows " + std::to_string(rope::levels::loadLevel(assetDir, level).arrows);
      else
        label += "balls " + std::to_string(sling::levels::loadLevel(assetDir, level).balls);
    } catch (const std::exception& e) {
      error = e.what();
    }
    auto stored = solutions.find(level);
    label +=
        "   shots " + (stored == solutions.end() ? std::string("?")
                                                 : std::to_string(stored->second.shots.size()));
    // Cells fill row by row. Index 7 is column 1 of row 1, at x = 10 + 330 = 340 and y = 10 + 220
    // = 230.
    int x = kGap + int(i % kColumns) * (kThumbW + kGap);
    int y = kGap + int(i / kColumns) * (kThumbH + kLabelH + kGap);
    // A level whose layout could not be read is not opened, which keeps the first error for the
    // message below.
    Bitmap frame = error.empty() ? openingFrame(game, level, assetDir, error) : Bitmap();
    if (!frame.empty()) {
      sheet.thumbnail(frame, x, y);
    } else {
      err << "veltrane: level " << level << ": " << error << "\n";
      label += "   BROKEN";
      ++failed;
    }
    if (const TextImage* image = text.render(label, TextStyle{.pixelSize = 18, .bold = true}))
      sheet.text(image->bitmap, x + 4, y + kThumbH + (kLabelH - image->bitmap.height) / 2);
  }
  setLogSink(previous);
  std::string error;
  if (!sheet.save(file, error)) {
    err << "veltrane: " << error << "\n";
    return 1;
  }
  // The sheet has been written even when this returns 1 for broken levels.
  return failed == 0 ? 0 : 1;
}

}  // namespace vt::app
