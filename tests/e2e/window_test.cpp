// The real binary in a window under a virtual X display: it runs frames, and what it drew is
// the hub.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

Rgb pixel(SDL_Surface* s, int x, int yFromTop) {
  Uint32 value = 0;
  const auto* row = static_cast<const Uint8*>(s->pixels) + yFromTop * s->pitch;
  std::memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
  Uint8 r, g, b;
  SDL_GetRGB(value, s->format, &r, &g, &b);
  return {r, g, b};
}

// Share of pixels in a box (top-left origin) that satisfy `test`.
template <class F>
double share(SDL_Surface* s, int x0, int y0, int x1, int y1, F test) {
  int hits = 0, all = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++all) hits += test(pixel(s, x, y));
  return double(hits) / all;
}

TEST(Window, OpensUnderAVirtualDisplayAndDrawsTheHub) {
  ASSERT_EQ(std::system("command -v xvfb-run >/dev/null"), 0)
      << "xvfb-run is missing: scripts/install-deps installs xvfb";
  fs::path dir = fs::temp_directory_path() / ("veltrane-window-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::path shot = dir / "hub.png", err = dir / "stderr.txt";
  // The test environment forces SDL's dummy driver; this run must use the real X display.
  // X and GL libraries keep a few allocations to the end of the process, so leaks are not
  // judged here (every other test judges ours).
  std::string command =
      "env -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "
      "'-screen 0 1280x720x24' " +
      std::string(VT_BINARY) + " --data-dir " + (dir / "data").string() +
      " --frames 45 --screenshot " + shot.string() + " 2>" + err.string();
  int status = std::system(command.c_str());
  std::ifstream errIn(err);
  std::string log{std::istreambuf_iterator<char>(errIn), {}};
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
  EXPECT_NE(log.find("render: window"), std::string::npos) << "not a windowed run:\n" << log;

  SDL_Surface* frame = IMG_Load(shot.string().c_str());
  ASSERT_NE(frame, nullptr) << IMG_GetError();
  EXPECT_EQ(frame->w, 1280);
  EXPECT_EQ(frame->h, 720);
  // Sky at the top, the light title in the middle of it, the red rope card on the left and
  // the blue slingshot card on the right.
  auto sky = [](Rgb p) { return p.b > 180 && p.b > p.r + 40; };
  auto light = [](Rgb p) { return p.r > 230 && p.g > 220; };
  auto red = [](Rgb p) { return p.r > 170 && p.g < 110 && p.b < 110; };
  auto blue = [](Rgb p) { return p.b > 150 && p.r < 110; };
  EXPECT_GT(share(frame, 300, 5, 420, 40, sky), 0.9);
  EXPECT_GT(share(frame, 480, 60, 800, 140, light), 0.15);
  EXPECT_GT(share(frame, 180, 490, 540, 540, red), 0.5);
  EXPECT_GT(share(frame, 740, 490, 1100, 540, blue), 0.5);
  SDL_FreeSurface(frame);
  fs::remove_all(dir);
}

}  // namespace
