#include "tools/content/Builders.h"

namespace Orin::Velmora::Content {

void BuildPaint(SceneKit&, LevelObjects&) {}

} // namespace Orin::Velmora::Content
