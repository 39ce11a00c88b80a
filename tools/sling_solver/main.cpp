// sling_solver: finds a pull sequence that clears each slingshot level file and stores it in
// the solutions file, rewriting only the levels asked for.
//   sling_solver [--levels 1,2,...] [--out FILE] [--samples N] [--seed S] [--attempts N]
//                [--robust] [--keep] [--jobs N] [--markdown] [--table FILE]
// Prints the difficulty table: balls given, throws and stars of the best clear found, and how
// many of the sampled first pulls cleared the level or hit a bottle. `--table` also writes
// that table into FILE between its markers (the slingshot table of docs/levels.md).

#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/reachability.h"
#include "src/levels/level_files.h"
#include "src/levels/solution_file.h"
#include "src/sling/levels/level_layout.h"
#include "src/sling/round_rules.h"
#include "tools/sling_solver/solver.h"

namespace {

using vt::sling::bot::Pull;
using vt::sling::bot::Solution;

// The markers are matched literally and stay in the file, so the table can be replaced again on
// the next run.
constexpr const char* kTableBegin = "<!-- begin sling-difficulty -->";
constexpr const char* kTableEnd = "<!-- end sling-difficulty -->";

struct Settings {
  vt::sling::bot::SolveOptions options;
  bool keep = false;
  vt::levels::SolutionTable stored;
};

// What one level yields for the report. When the layout cannot be read, `loaded` stays false,
// `target` stays 0 and the solution stays uncleared, so the level is counted as unsolved.
struct Row {
  Solution solution;
  int target = 0;
  bool loaded = false;
};

const char* worldOf(int level) {
  switch (vt::sling::rules::worldOf(level)) {
    case vt::sling::rules::World::Forest:
      return "Forest";
    case vt::sling::rules::World::Desert:
      return "Desert";
    case vt::sling::rules::World::Snow:
      return "Snow";
    case vt::sling::rules::World::None:
      break;
  }
  return "-";
}

// With `keep`, a stored three-star solution that still clears is proven and measured instead of
// searched for again.
bool keptSolution(const Settings& settings, int level, Solution& out) {
  auto it = settings.stored.find(level);
  if (!settings.keep || it == settings.stored.end()) return false;
  std::vector<Pull> pulls;
  // A stored shot's `length` is the pull's `distance`; main maps it back the same way when it
  // saves.
  for (const vt::levels::Shot& shot : it->second.shots) pulls.push_back({shot.angle, shot.length});
  vt::sling::bot::PlayResult r = vt::sling::bot::playFresh(level, pulls);
  // Counted before the verdict, so a proof that fails still shows in the level's replay total.
  ++out.replays;
  if (!r.cleared || r.failed || r.stars < 3) return false;
  out.cleared = true;
  out.stars = r.stars;
  out.pulls = pulls;
  // The solutions table gives only stars and shots here, so the shares for the report have to be
  // sampled anew.
  vt::sling::bot::measureFirstPulls(out, settings.options);
  return true;
}

// An exception is printed and ends only this level: the row still comes back, uncleared, and the
// remaining levels go on.
Row solveOne(int level, const Settings& settings) {
  Row row;
  row.solution.level = level;
  try {
    vt::sling::levels::LevelLayout layout =
        vt::sling::levels::loadLevel(VT_DEFAULT_ASSET_DIR, level);
    row.target = layout.target;
    row.loaded = true;
    row.solution.balls = layout.balls;
    if (!keptSolution(settings, level, row.solution)) {
      // The search returns a whole new Solution that overwrites this one, so the replay spent on a
      // failed proof is saved and added afterwards. One failed proof and a search of 96 replays
      // are reported as 97.
      int replays = row.solution.replays;
      row.solution = vt::sling::bot::solveLevel(level, layout.balls, settings.options);
      row.solution.replays += replays;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sling_solver: %s\n", e.what());
  }
  return row;
}

// One line per row between the worker processes and the parent.
std::string encode(const Row& r) {
  // Fields are separated by spaces and the pull count comes before the pulls, so decode knows how
  // many pairs to read. The stream's default six significant digits hold a sampled pull in full,
  // such as 203.47 and 1.125, because the sampler rounds to hundredths of a degree and thousandths
  // of a unit. Field order must match decode.
  std::ostringstream out;
  const Solution& s = r.solution;
  out << s.level << ' ' << r.loaded << ' ' << r.target << ' ' << s.balls << ' ' << s.cleared << ' '
      << s.stars << ' ' << s.clearShare << ' ' << s.hitShare << ' ' << s.replays << ' '
      << s.pulls.size();
  for (const Pull& p : s.pulls) out << ' ' << p.angle << ' ' << p.distance;
  return out.str();
}

bool decode(const std::string& line, Row& r) {
  std::istringstream in(line);
  Solution& s = r.solution;
  // Stays 0 if an earlier field fails to parse, so the resize below adds nothing and the failed
  // stream makes the function return false.
  size_t n = 0;
  in >> s.level >> r.loaded >> r.target >> s.balls >> s.cleared >> s.stars >> s.clearShare >>
      s.hitShare >> s.replays >> n;
  s.pulls.resize(n);
  for (Pull& p : s.pulls) in >> p.angle >> p.distance;
  return bool(in);
}

// Solves the levels in `jobs` worker processes (the game's records are process-wide, so
// parallel plays need processes of their own); rows come back in level order.
std::vector<Row> solveAll(const std::vector<int>& levels, const Settings& o, int jobs) {
  std::vector<Row> rows;
  if (jobs <= 1) {
    for (int level : levels) rows.push_back(solveOne(level, o));
    return rows;
  }
  // Text still in the buffer would otherwise be copied into each child by fork.
  std::fflush(stdout);
  std::vector<std::pair<pid_t, FILE*>> workers;
  for (int w = 0; w < jobs; ++w) {
    int fd[2];
    if (pipe(fd) != 0) throw std::runtime_error("cannot make a pipe for a worker");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("cannot start a worker process");
    if (pid == 0) {
      close(fd[0]);
      FILE* out = fdopen(fd[1], "w");
      // Levels are dealt out in turn: with 3 jobs and 7 levels, worker 0 takes indexes 0, 3 and 6,
      // worker 1 takes 1 and 4, worker 2 takes 2 and 5. A worker with no level writes nothing and
      // exits normally.
      for (size_t i = size_t(w); i < levels.size(); i += size_t(jobs))
        std::fprintf(out, "%s\n", encode(solveOne(levels[i], o)).c_str());
      // The rows must be flushed here, since _exit does not flush stdio buffers. _exit also keeps
      // the child from running the exit handlers and static destructors it inherited from the
      // parent.
      std::fclose(out);
      _exit(0);
    }
    // The parent must drop its write end, or the reading loop below would never see end of file.
    // Doing it before the next fork also keeps later workers from inheriting it.
    close(fd[1]);
    workers.push_back({pid, fdopen(fd[0], "r")});
  }
  // Workers are drained one after another. A later one may block on a full pipe until its turn
  // comes, but it loses nothing by that.
  for (auto& [pid, in] : workers) {
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, in)) {
      Row r;
      // A line that does not decode is dropped; main notices the gap by comparing the number of
      // rows with the number of levels.
      if (decode(buffer, r)) rows.push_back(r);
    }
    std::fclose(in);
    int status = 0;
    // Waited for only after end of file, when the worker has no more rows to send. A crash or
    // nonzero exit in one worker discards the rows of all of them, and main then stops before
    // writing any file.
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
      throw std::runtime_error("a worker process failed");
  }
  // Rows arrive grouped by worker: levels 1 to 7 on 3 jobs come in as 1, 4, 7, 2, 5, 3, 6.
  std::sort(rows.begin(), rows.end(),
            [](const Row& a, const Row& b) { return a.solution.level < b.solution.level; });
  return rows;
}

// Takes a share from 0 to 1 and rounds to a whole percent: 0.126 gives "13%".
std::string percent(double share) {
  char text[16];
  std::snprintf(text, sizeof text, "%.0f%%", share * 100);
  return text;
}

std::string markdownTable(const std::vector<Row>& rows, int samples) {
  std::ostringstream out;
  out << "| Level | Shown | World | Balls | Target | Throws | Stars | First pulls clearing | "
         "First pulls hitting |\n"
      << "|---|---|---|---|---|---|---|---|---|\n";
  // An uncleared level shows "-" for throws, because its pulls are then just the best failing line
  // and their number would read like a solution.
  for (const Row& r : rows) {
    const Solution& s = r.solution;
    out << "| " << s.level << " | " << vt::sling::rules::shownLevelNumber(s.level) << " | "
        << worldOf(s.level) << " | " << s.balls << " | " << r.target << " | "
        << (s.cleared ? std::to_string(s.pulls.size()) : "-") << " | " << s.stars << " | "
        << percent(s.clearShare) << " | " << percent(s.hitShare) << " |\n";
  }
  out << "\nShares are of " << samples << " sampled first pulls per level.\n";
  return out.str();
}

// Replaces what stands between the table markers of `file`.
bool writeMarkdownInto(const std::string& file, const std::string& table) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "sling_solver: %s: cannot read\n", file.c_str());
    return false;
  }
  // The whole file is in memory before the output stream below truncates it. Binary mode on both
  // sides keeps the line endings outside the table as they were.
  std::string text{std::istreambuf_iterator<char>(in), {}};
  size_t begin = text.find(kTableBegin), end = text.find(kTableEnd);
  // The order is checked too, because the length `end - begin` is unsigned and would wrap if the
  // end marker came first.
  if (begin == std::string::npos || end == std::string::npos || end < begin) {
    std::fprintf(stderr, "sling_solver: %s: no \"%s\" ... \"%s\" markers\n", file.c_str(),
                 kTableBegin, kTableEnd);
    return false;
  }
  // Steps past the begin marker so that it survives the replacement. The added newline and the one
  // that ends the table keep both markers on lines of their own.
  begin += std::string(kTableBegin).size();
  text.replace(begin, end - begin, "\n" + table);
  std::ofstream(file, std::ios::binary) << text;
  return true;
}

}  // namespace

// Reads the stored solutions, solves the levels, prints the report, then writes the solutions and,
// if asked, the markdown table. Returns 0 when each level has a three-star clear, 2 when some
// level is uncleared or has fewer stars, and 1 when reading, solving or writing throws or the
// table cannot be placed.
int main(int argc, char** argv) {
  using namespace vt;
  CLI::App app{"Finds and stores pull sequences that clear the slingshot levels"};
  Settings settings;
  sling::bot::SolveOptions& options = settings.options;
  std::vector<int> only;
  int jobs = 1;
  bool printMarkdown = false;
  std::string out = VT_DEFAULT_ASSET_DIR "/levels/sling/solutions.json", tableFile;
  app.add_option("--levels", only, "levels to solve (default: every level file)")->delimiter(',');
  app.add_option("--out", out, "solutions file to update");
  app.add_option("--samples", options.samplesPerThrow, "pulls sampled per throw")
      ->check(CLI::Range(1, 100000));
  app.add_option("--seed", options.seed, "first search seed (also fixes the measured sample)");
  app.add_option("--attempts", options.attempts, "searches tried for a three-star line")
      ->check(CLI::Range(1, 1000));
  app.add_option("--jobs", jobs, "worker processes")->check(CLI::Range(1, 64));
  app.add_flag("--keep", settings.keep,
               "prove and measure stored three-star solutions instead of searching again");
  app.add_flag("--markdown", printMarkdown, "print the table as markdown too");
  app.add_option("--table", tableFile,
                 "write the markdown table of the levels solved into FILE between its markers");
  app.add_flag("--robust", options.requireRobust, "accept only clears that survive small nudges");
  CLI11_PARSE(app, argc, argv);
  // A fixed network answer, as in every headless run: asking the interfaces each frame costs
  // more than the level itself.
  Reachability::setFixed(true);

  // Only errors get through, and they go to stderr so the table on stdout stays readable. The
  // views need not end in a null character, hence the explicit lengths.
  setLogSink([](LogLevel level, std::string_view module, std::string_view message) {
    if (level == LogLevel::Error)
      std::fprintf(stderr, "%.*s: %.*s\n", int(module.size()), module.data(), int(message.size()),
                   message.data());
  });
  levels::SolutionTable solutions;
  try {
    // A missing file starts an empty table, while one that cannot be read ends the run, so its
    // contents are not overwritten.
    if (std::filesystem::exists(out)) solutions = levels::readSolutions(out, out);
    settings.stored = solutions;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sling_solver: %s\n", e.what());
    return 1;
  }
  std::vector<int> levels = only.empty() ? sling::levels::levelNumbers(VT_DEFAULT_ASSET_DIR) : only;
  auto started = std::chrono::steady_clock::now();
  std::vector<Row> rows;
  try {
    rows = solveAll(levels, settings, jobs);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sling_solver: %s\n", e.what());
    return 1;
  }
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // Starts with the levels that brought back no row; uncleared rows are added below. Ten levels
  // with nine rows, one of them uncleared, give 2.
  int unsolved = int(levels.size() - rows.size()), notThree = 0;
  std::printf(
      "level  world   balls  target  throws  stars  first-pull clear  first-pull hit  "
      "replays\n");
  for (const Row& r : rows) {
    const Solution& s = r.solution;
    std::printf("%5d  %-6s  %5d  %6d  %6s  %5d  %15.0f%%  %13.0f%%  %7d\n", s.level,
                worldOf(s.level), s.balls, r.target,
                s.cleared ? std::to_string(s.pulls.size()).c_str() : "-", s.stars,
                s.clearShare * 100, s.hitShare * 100, s.replays);
    // Skipping the rest leaves an earlier stored solution of this level in place.
    if (!s.cleared) {
      ++unsolved;
      continue;
    }
    notThree += s.stars < 3;
    // Creates the entry if the level is new. Levels not solved in this run keep their entries,
    // since the table began as the file's contents.
    levels::LevelSolution& stored = solutions[s.level];
    stored.stars = s.stars;
    stored.shots.clear();
    for (const Pull& p : s.pulls) stored.shots.push_back({p.angle, p.distance});
  }
  // Puts the table ahead of the summary when both streams go to the same place.
  std::fflush(stdout);
  std::fprintf(stderr,
               "sling_solver: %zu levels in %.1f s with %d job%s; %d not cleared, %d "
               "without a three-star line\n",
               levels.size(), seconds, jobs, jobs == 1 ? "" : "s", unsolved, notThree);
  try {
    // Runs even when some levels stayed unsolved, so the clears that were found are kept.
    levels::writeSolutions(out, solutions);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sling_solver: %s\n", e.what());
    return 1;
  }
  // Built from this run's rows alone, so solving two levels with `--table` leaves a table of two
  // rows.
  std::string table = markdownTable(rows, options.samplesPerThrow);
  if (printMarkdown) std::printf("\n%s", table.c_str());
  if (!tableFile.empty() && !writeMarkdownInto(tableFile, table)) return 1;
  return unsolved == 0 && notThree == 0 ? 0 : 2;
}
