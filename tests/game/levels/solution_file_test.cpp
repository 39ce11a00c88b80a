// The one solution file format of both solvers: written and read back exactly, and a broken
// file named with the entry at fault.

#include <gmock/gmock.h>

#include <fstream>

#include "src/levels/record_reader.h"
#include "src/levels/solution_file.h"
#include "tests/game/levels/level_test_support.h"

namespace vt::levels::test {
namespace {

using ::testing::HasSubstr;

// Writes solution tables to a file in a temporary asset folder and reads them back through
// readSolutions. The first test compares the shots and the optional stars of two levels exactly.
// The second feeds the reader broken texts and checks that the FileError names the file and the
// entry. The name passed beside the path is the one the messages begin with.
TEST(SolutionFile, WritesAndReadsBackEveryLevel) {
  TempAssets assets("solutions_round_trip");
  SolutionTable table;
  table[1].shots = {{35, 0.2f}};
  table[12].stars = 2;
  table[12].shots = {{194.78f, 1.484f}, {203.58f, 1.345f}};
  std::filesystem::path file = assets.dir() / "solutions.json";
  writeSolutions(file, table);
  SolutionTable back = readSolutions(file, "solutions.json");
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].shots, table[1].shots);
  EXPECT_FALSE(back[1].stars.has_value());
  EXPECT_EQ(back[12].shots, table[12].shots);
  EXPECT_EQ(back[12].stars, 2);
  EXPECT_FALSE(std::filesystem::exists(assets.dir() / "solutions.json.tmp"));
}

TEST(SolutionFile, ABrokenFileNamesItsFault) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The expected text is matched as a part of the message. The case with a list for levels also
  // has an extra key, and the fault in levels is the one reported.
  const Case cases[] = {
      {R"({"levels": {"3": {"shots": [{"angle": 10, "length": 0.2}, {"angle": 5}]}}})",
       "solutions.json: levels.3.shots[1]: length: missing"},
      {R"({"levels": {"x3": {"shots": []}}})", "solutions.json: levels: x3: not a level number"},
      {R"({"levels": {"3": {"shots": [], "stars": 4}}})", "solutions.json: levels.3: stars"},
      {R"({"levels": {"3": {"shot": []}}})", "solutions.json: levels.3: shots: missing"},
      {R"({"levels": [], "extra": 1})", "solutions.json: levels: expected an object of levels"},
      {R"({"levels": {}, "extra": 1})", "solutions.json: extra: unknown key"},
      {R"({"levels": {)", "solutions.json: not valid JSON"},
  };
  TempAssets assets("solutions_broken");
  std::filesystem::path file = assets.dir() / "solutions.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before readSolutions opens the file.
    std::ofstream(file) << c.text;
    try {
      readSolutions(file, "solutions.json");
      ADD_FAILURE() << "accepted a broken file";
    } catch (const FileError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
}

}  // namespace
}  // namespace vt::levels::test
