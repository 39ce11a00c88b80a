/*
 * One size shared by the whole process; setSize stores a zero or negative side as 1.
 */
#include "engine/render/screen.h"

#include <algorithm>

namespace vt {

namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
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
