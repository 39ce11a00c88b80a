/*
 * Picks one job from the command line and returns its result as the exit code; an asset check wins
 * over a contact sheet.
 */
#include <iostream>

#include "app/asset_check.h"
#include "app/asset_location.h"
#include "app/contact_sheet.h"
#include "app/game_app.h"
#include "app/memory_policy.h"
#include "app/options.h"

int main(int argc, char** argv) {
  // Comes first so the allocation threshold already holds for everything allocated below.
  vt::app::returnFreedMemory();
  auto parsed = vt::app::parseOptions(argc, argv, vt::app::defaultAssetDir());
  if (!parsed.options) return parsed.exitCode;
  const vt::app::Options& options = *parsed.options;
  if (options.checkAssets) return vt::app::checkAssets(options.assetDir, std::cout);
  if (options.contactSheet)
    return vt::app::makeContactSheet(options.contactSheet->first, options.contactSheet->second,
                                     options.assetDir, std::cerr);
  return vt::app::runGame(options);
}
