#include "tools/content/Builders.h"

namespace Orin::Velmora::Content {

void BuildCatalog(SceneKit&, LevelObjects&) {}

} // namespace Orin::Velmora::Content
