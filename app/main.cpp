#include "app/game_app.h"
#include "app/options.h"

int main(int argc, char** argv) {
  auto parsed = vt::app::parseOptions(argc, argv, VT_DEFAULT_ASSET_DIR);
  if (!parsed.options) return parsed.exitCode;
  return vt::app::runGame(*parsed.options);
}
