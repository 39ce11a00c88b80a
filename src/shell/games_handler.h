#pragma once
// The hub: one entry per game button, naming the scene the button opens.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_traits.h"

namespace vt {

struct GamesData {
  std::string gameName;  // the scene to open
};

template <>
struct FieldTraits<GamesData> {
  static constexpr const char* typeName = "GamesData";
  static void read(const nlohmann::json& j, GamesData& out, ReadContext& ctx) {
    if (!j.is_object() || !j.contains("gameName")) return ctx.fail("expected {\"gameName\": ...}");
    FieldTraits<std::string>::read(j["gameName"], out.gameName, ctx);
  }
  static nlohmann::json write(const GamesData& v, WriteContext&) {
    return {{"gameName", v.gameName}};
  }
};

class GamesHandler : public Component {
 public:
  std::vector<GamesData> _gamesData;
  // Opens the game of button `index` at once (not in the background).
  void SelectGame(int index);
};

}  // namespace vt
