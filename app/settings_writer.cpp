/*
 * Merges the given keys into the settings file: it reads the current document, updates it, writes
 * the result beside the file and renames that over the original. A failure before the rename
 * leaves the original file as it was.
 */
#include "app/settings_writer.h"

#include <fstream>
#include <system_error>

#include "engine/core/reader_error.h"

namespace vt::app {

bool writeSettingsValues(const std::filesystem::path& file, const nlohmann::json& values,
                         std::string& error) {
  namespace fs = std::filesystem;
  const std::string name = file.string();
  auto fail = [&](std::string_view message) {
    error = readerErrorText(name, "", message);
    return false;
  };
  std::error_code ec;
  nlohmann::json doc = nlohmann::json::object();
  if (fs::exists(file, ec)) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot be read, so it is not rewritten");
    // With exceptions off, broken JSON gives a discarded value, which is not an object, so one
    // test covers both cases.
    doc = nlohmann::json::parse(in, nullptr, false);
    // Checked at start; a file broken since is not overwritten blindly.
    if (!doc.is_object()) return fail("no longer holds a JSON object, so it is not rewritten");
  }
  // The merge is one level deep: an object under a given key is replaced whole.
  doc.update(values);
  // A failure to make the folder is not tested here; it shows when the temporary file cannot be
  // written.
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  fs::path temporary = file;
  temporary += ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << doc.dump(2) << "\n";
    // flush() brings out errors that buffering would hide, before the rename replaces the good
    // file.
    if (!out.flush()) return fail("cannot be written (" + temporary.string() + ")");
  }
  fs::rename(temporary, file, ec);
  if (ec) {
    fs::remove(temporary, ec);
    return fail("cannot be replaced");
  }
  return true;
}

}  // namespace vt::app
