#include "engine/render/screen.h"

#include <algorithm>

namespace vt {

namespace {
int g_width = 1280;
int g_height = 720;
}  // namespace

int Screen::width() {
  return g_width;
}
int Screen::height() {
  return g_height;
}
void Screen::setSize(int width, int height) {
  g_width = std::max(1, width);
  g_height = std::max(1, height);
}

}  // namespace vt
