/*
 * Measures single rope levels and spreads that work over forked processes. A worker runs the
 * callback for one level, writes its report as text into a pipe and exits; the parent gathers the
 * text until the pipe closes, decodes it and hands the report on. The text carries no field names,
 * so encodeReport and decodeReport must go through the same fields in the same order. With one job
 * nothing is forked and the text form is not used.
 */
#include "tools/rope_solver/level_jobs.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <sstream>
#include <stdexcept>

#include "src/rope/levels/level_layout.h"

namespace vt::rope::solver {

LevelReport measureLevel(int level, const std::optional<std::vector<Gesture>>& stored,
                         const std::vector<Gesture>& sample) {
  auto start = std::chrono::steady_clock::now();
  LevelReport report;
  report.level = level;
  report.difficulty.level = level;
  try {
    report.difficulty.arrows = levels::loadLevel(VT_DEFAULT_ASSET_DIR, level).arrows;
    // The replay runs only when shots were given; if they no longer win, the level is searched
    // afresh.
    report.kept = stored && play(level, *stored).won;
    if (report.kept) {
      report.search.solved = true;
      report.search.shots = *stored;
    } else {
      report.search = solveLevel(level);
    }
    if (report.search.solved) report.difficulty.bestShots = int(report.search.shots.size());
    if (!sample.empty()) {
      report.difficulty.firstShot = sampleFirstShots(level, sample);
      std::vector<Gesture> grid = SearchGrid{}.gestures();
      std::vector<Gesture> wide = wideGrid().gestures();
      const std::vector<Gesture>& best = report.search.shots;
      if (report.search.solved)
        for (size_t i = 0; i < best.size(); ++i) {
          // The shots before step i: a three-shot solution is measured after 0, 1 and 2 shots, so
          // each step starts where the solution itself stands at that point.
          std::vector<Gesture> prefix(best.begin(), best.begin() + long(i));
          FirstShotShare step = sampleStep(level, prefix, grid);
          // A shot the forward grid cannot make (behind or below the bow): every direction.
          if (step.wins == 0) step = sampleStep(level, prefix, wide);
          report.difficulty.steps.push_back(step);
        }
    }
  } catch (const std::exception& e) {
    report.error = e.what();
  }
  // Outside the try block, so a level that failed reports its time too.
  report.realSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return report;
}

std::string encodeReport(const LevelReport& r) {
  std::ostringstream out;
  // Nine significant digits bring a float back exactly, so the decoded angles and drags equal the
  // ones the worker found.
  out.precision(9);
  const SolveResult& s = r.search;
  const FirstShotShare& f = r.difficulty.firstShot;
  // A level 7 newly solved with 2 of its 3 arrows starts as 7 0 1 3 2: level, kept, solved,
  // arrows, best shots. The two lists further on are each preceded by their length.
  out << r.level << ' ' << r.kept << ' ' << s.solved << ' ' << r.difficulty.arrows << ' '
      << r.difficulty.bestShots << ' ' << f.sampled << ' ' << f.wins << ' ' << f.rescues << ' '
      << r.difficulty.steps.size() << ' ';
  for (const FirstShotShare& a : r.difficulty.steps)
    out << a.sampled << ' ' << a.wins << ' ' << a.rescues << ' ';
  out << s.simulatedRuns << ' ' << s.simulatedSeconds << ' ' << s.sample << ' '
      << s.winningLastShots << ' ' << s.progressingFirstShots << ' ' << r.realSeconds << ' '
      << s.shots.size();
  for (const Gesture& g : s.shots) out << ' ' << g.angle << ' ' << g.drag;
  out << ' ' << r.error;  // last: the rest of the text
  return out.str();
}

LevelReport decodeReport(const std::string& text) {
  std::istringstream in(text);
  LevelReport r;
  SolveResult& s = r.search;
  FirstShotShare& f = r.difficulty.firstShot;
  size_t shots = 0, steps = 0;
  in >> r.level >> r.kept >> s.solved >> r.difficulty.arrows >> r.difficulty.bestShots >>
      f.sampled >> f.wins >> f.rescues >> steps;
  // Tested before the loop uses the count, so a garbled number cannot keep it running.
  if (!in || steps > 1000) throw std::runtime_error("unreadable worker report: " + text);
  for (size_t i = 0; i < steps; ++i) {
    FirstShotShare a;
    in >> a.sampled >> a.wins >> a.rescues;
    r.difficulty.steps.push_back(a);
  }
  in >> s.simulatedRuns >> s.simulatedSeconds >> s.sample >> s.winningLastShots >>
      s.progressingFirstShots >> r.realSeconds >> shots;
  if (!in || shots > 1000) throw std::runtime_error("unreadable worker report: " + text);
  for (size_t i = 0; i < shots; ++i) {
    Gesture g;
    in >> g.angle >> g.drag;
    s.shots.push_back(g);
  }
  // Has to come before the error text is read: with an empty error that read hits the end and sets
  // the stream's fail state, which is no fault of the report.
  if (!in) throw std::runtime_error("unreadable worker report: " + text);
  r.difficulty.level = r.level;
  std::getline(in >> std::ws, r.error);
  return r;
}

namespace {
struct Worker {
  pid_t pid;
  int fd;
  int level;
  std::string text;
};

Worker startWorker(int level, const std::function<LevelReport(int)>& work) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("cannot make a pipe for a worker");
  // Pending output is written before the fork; otherwise the child would hold a copy of it and
  // could print it a second time.
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot start a worker process");
  if (pid == 0) {
    close(fds[0]);
    std::string text = encodeReport(work(level));
    const char* p = text.data();
    size_t left = text.size();
    // write may take only part of the text, so the loop goes on from where it stopped.
    while (left > 0) {
      ssize_t n = write(fds[1], p, left);
      if (n <= 0) _exit(1);
      p += n;
      left -= size_t(n);
    }
    // _exit skips the exit handlers and stdio buffers copied from the parent. A status other than
    // 0 makes finish() report a dead worker.
    _exit(0);
  }
  // The parent's copy of the write end must go before the next fork. While any process holds it
  // open, the pipe never reports its end and the worker would not be seen as finished.
  close(fds[1]);
  return {pid, fds[0], level, {}};
}

// The worker's pipe has closed: reap it and read its report.
LevelReport finish(Worker& w) {
  close(w.fd);
  int status = 0;
  waitpid(w.pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || w.text.empty()) {
    LevelReport failed;
    failed.level = w.level;
    failed.difficulty.level = w.level;
    failed.error = "the worker process died";
    return failed;
  }
  return decodeReport(w.text);
}
}  // namespace

void forEachLevel(const std::vector<int>& levels, int jobs,
                  const std::function<LevelReport(int)>& work,
                  const std::function<void(const LevelReport&)>& done) {
  if (jobs <= 1) {
    for (int level : levels) done(work(level));
    return;
  }
  // Workers run ahead; reports are handed on in the order the levels were asked for.
  std::map<size_t, Worker> running;
  // Both maps are keyed by the position in `levels`, not the level number, so a level listed twice
  // gets two reports.
  std::map<size_t, LevelReport> finished;
  size_t next = 0, reported = 0;
  while (reported < levels.size()) {
    while (running.size() < size_t(jobs) && next < levels.size()) {
      running.emplace(next, startWorker(levels[next], work));
      ++next;
    }
    // A snapshot of the running workers, which lets the loop below erase entries from `running`
    // while it walks the poll results.
    std::vector<pollfd> fds;
    std::vector<size_t> index;
    for (auto& [i, w] : running) {
      fds.push_back({w.fd, POLLIN, 0});
      index.push_back(i);
    }
    if (poll(fds.data(), nfds_t(fds.size()), -1) < 0) continue;  // interrupted: poll again
    for (size_t k = 0; k < fds.size(); ++k) {
      if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Worker& w = running.at(index[k]);
      char buf[4096];
      ssize_t n = read(w.fd, buf, sizeof buf);
      if (n > 0) {
        w.text.append(buf, size_t(n));
        continue;
      }
      // Nothing more to read: the report is complete, or the read failed. The worker is reaped
      // while its entry still exists, and only then erased.
      finished.emplace(index[k], finish(w));
      running.erase(index[k]);
    }
    // For levels 5, 7, 9, a report for 7 that comes first waits here until 5 is handed on; then
    // both go out in one pass.
    while (finished.count(reported)) {
      done(finished.at(reported));
      finished.erase(reported);
      ++reported;
    }
  }
}

}  // namespace vt::rope::solver
