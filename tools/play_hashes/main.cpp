// Plays every stored solution of both games from a fresh run and prints the state hash after
// each shot and at the end, one line per level. Two builds that print the same lines play
// every stored solution to bit-identical states: the check for changes meant to keep play
// exactly as it was (diff the outputs of the old and the new build).
//   play_hashes [--game rope|sling|both] [--levels 1,2,...]

#include <CLI/CLI.hpp>

#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "app/state_hash.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "src/core/global.h"
#include "src/levels/solution_file.h"
#include "tools/rope_solver/level_runner.h"
#include "tools/rope_solver/solutions.h"
#include "tools/sling_solver/level_player.h"

namespace {

bool chosen(const std::set<int>& only, int level) {
  return only.empty() || only.count(level);
}

void ropeHashes(const std::set<int>& only) {
  using namespace vt::rope::solver;
  Solutions stored = loadSolutions(VT_DEFAULT_ASSET_DIR "/levels/rope/solutions.json");
  for (const auto& [level, shots] : stored) {
    if (!chosen(only, level)) continue;
    LevelRunner run(level);
    std::cout << "rope " << level << ":";
    for (const Gesture& g : shots) {
      if (run.decided()) break;
      run.shoot(g);
      std::cout << ' ' << vt::app::stateHash(run.engine());
    }
    run.finish();
    Outcome o = run.outcome();
    std::cout << " end " << vt::app::stateHash(run.engine()) << (o.won ? " won" : " LOST") << '\n';
  }
}

void slingHashes(const std::set<int>& only) {
  vt::levels::SolutionTable stored = vt::levels::readSolutions(
      VT_DEFAULT_ASSET_DIR "/levels/sling/solutions.json", "levels/sling/solutions.json");
  for (const auto& [level, solution] : stored) {
    if (!chosen(only, level)) continue;
    vt::sling::bot::Sandbox sandbox;
    vt::Global::tutorialDisplaye = true;  // as a stored replay starts: with the first ball
    vt::sling::bot::LevelPlayer& player = sandbox.player();
    std::cout << "sling " << level << ":";
    if (!player.load(level)) {
      std::cout << " cannot load: " << player.lastError() << '\n';
      continue;
    }
    for (const vt::levels::Shot& shot : solution.shots) {
      if (!player.waitForBall()) break;
      player.pull({shot.angle, shot.length});
      player.waitForThrowEnd();
      std::cout << ' ' << vt::app::stateHash(sandbox.engine());
    }
    vt::sling::bot::PlayResult r = player.result(level);
    std::cout << " end " << vt::app::stateHash(sandbox.engine()) << " stars " << r.stars << '\n';
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"State hashes after every shot of the stored solutions"};
  std::string game = "both";
  std::vector<int> levels;
  app.add_option("--game", game, "rope, sling or both")
      ->check(CLI::IsMember({"rope", "sling", "both"}));
  app.add_option("--levels", levels, "levels to play (default: every stored one)")->delimiter(',');
  CLI11_PARSE(app, argc, argv);
  vt::setLogSink([](vt::LogLevel, std::string_view, std::string_view) {});
  std::set<int> only(levels.begin(), levels.end());
  try {
    if (game != "sling") ropeHashes(only);
    if (game != "rope") slingHashes(only);
  } catch (const std::exception& e) {
    std::cerr << "play_hashes: " << e.what() << '\n';
    return 2;
  }
  return 0;
}
