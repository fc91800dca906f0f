#include "tools/content/Builders.h"

namespace Orin::Velmora::Content {

void BuildPhases(SceneKit&, LevelObjects&) {}

} // namespace Orin::Velmora::Content
