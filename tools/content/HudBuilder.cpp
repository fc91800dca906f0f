#include "tools/content/Builders.h"

namespace Orin::Velmora::Content {

void BuildHud(SceneKit&, LevelObjects&) {}

} // namespace Orin::Velmora::Content
