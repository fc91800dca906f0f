#include "tools/content/Builders.h"

namespace Orin::Velmora::Content {

void BuildEconomy(SceneKit&, LevelObjects&) {}

} // namespace Orin::Velmora::Content
