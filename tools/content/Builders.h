// The builders that give the level scene its game components, one file each, run by BuildLevelScene in the
// order declared here. Each owns the holders SystemObjects and HudObjects name for it and may add roots to
// LevelObjects::extraRoots; it may read (never change) what an earlier builder added.
#pragma once

#include "tools/content/LevelScene.h"
#include "tools/content/SceneKit.h"

namespace Orin::Velmora::Content {

/// CatalogBuilder.cpp: Car on every vehicle, the CarList, stretch recipes, sections and part sets.
void BuildCatalog(SceneKit& kit, LevelObjects& level);
/// PhaseBuilder.cpp: selection, stretching and placement controllers, cutter, camera moves, tutorial hand.
void BuildPhases(SceneKit& kit, LevelObjects& level);
/// PaintBuilder.cpp: colourings, colour changeables, palette and spray mode, spray tool, paint HUD.
void BuildPaint(SceneKit& kit, LevelObjects& level);
/// EconomyBuilder.cpp: selling and the offer panel, garage upgrade and its screens, the unlock gauge.
void BuildEconomy(SceneKit& kit, LevelObjects& level);
/// HudBuilder.cpp: the canvas, the in-game HUD and its widgets, the end screens.
void BuildHud(SceneKit& kit, LevelObjects& level);
/// FlowBuilder.cpp: level flow, profile, services, scene flow and capture.
void BuildFlow(SceneKit& kit, LevelObjects& level);

/// AudioBuilder.cpp: the level's sounds, one named AudioSource each, the music, and a tap on every button.
void BuildAudio(SceneKit& kit, LevelObjects& level);

} // namespace Orin::Velmora::Content
