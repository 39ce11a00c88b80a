#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "src/sling/levels/level_scene.h"
#include "src/sling/levels/level_table.h"
#include "src/sling/register_types.h"

namespace vt::sling {

void registerSlingScenes(Engine& engine) {
  for (const levels::LevelLayout& layout : levels::forestLevels())
    engine.scenes().registerScene("LEVEL" + std::to_string(layout.level),
                                  [layout] { return levels::buildLevelScene(layout); });
  // The flames a fast ball shows; a copy hangs under every ball.
  nlohmann::json flames = {{"name", "Flames"}, {"components", nlohmann::json::array()}};
  if (TypeRegistry::instance().find("ParticleEmitter"))
    flames["components"].push_back({{"type", "ParticleEmitter"},
                                    {"emitting", false},
                                    {"playOnAwake", false},
                                    {"rateOverTime", 40},
                                    {"startLifetime", 0.35},
                                    {"startSpeed", 0.6},
                                    {"startSize", 0.7},
                                    {"endSize", 0.05},
                                    {"startColor", {1, 0.55, 0.1, 1}},
                                    {"sprite", "sling/dust_puff"},
                                    {"sortingOrder", 7}});
  engine.scenes().prefabs().add("sling/Flames", flames);
}

}  // namespace vt::sling
