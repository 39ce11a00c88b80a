/*
 * Shows one picture page at a time: `page` is the index the buttons move, and show() turns it into
 * visibility, so a change to it needs a show() after it. A second component leaves for the scene
 * it names as soon as it starts.
 */
#include "src/sling_menus/how_to_play.h"

#include <algorithm>

#include "engine/input/input.h"
#include "src/sling/presentation.h"
#include "src/sling/scene_util.h"
#include "src/sling/sling_sound.h"
#include "src/text/shared_texts.h"

namespace vt::sling_menus {

void HowToPlayPages::Start() {
  sling::look::setText(title.get(), text::HowToPlay::gettext());
  sling::look::setText(hint.get(), text::Tutorial::getText1());
  page = 0;
  show();
}

void HowToPlayPages::Update() {
  if (Input::getKeyDown(KeyCode::Escape)) loadScene("MainMenu");
}

void HowToPlayPages::show() {
  for (int i = 0; i < int(pages.size()); ++i) sling::setShown(pages[size_t(i)], i == page);
}

void HowToPlayPages::nextPage() {
  sling::sound::click();
  // With three pages, next on page 2 leaves; with no pages, the first press does.
  if (page + 1 >= int(pages.size())) {
    loadScene("MainMenu");
    return;
  }
  page += 1;
  show();
}

void HowToPlayPages::previousPage() {
  sling::sound::click();
  page = std::max(0, page - 1);
  show();
}

void HowToPlayPages::GoToMenu() {
  sling::sound::click();
  loadScene("MainMenu");
}

}  // namespace vt::sling_menus

namespace vt::sling_menus {

void LevelHandOver::Start() {
  // An empty name leaves the entry idle.
  if (!sceneName.empty()) sling::loadThroughLoader(sceneName);
}

}  // namespace vt::sling_menus
