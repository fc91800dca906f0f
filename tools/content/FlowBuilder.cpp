#include "tools/content/Builders.h"

namespace Orin::Velmora::Content {

void BuildFlow(SceneKit&, LevelObjects&) {}

} // namespace Orin::Velmora::Content
