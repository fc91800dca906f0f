// One picture made of many: the window's captures shrunk into a grid of labelled cells, for looking over
// every vehicle and the garage at once.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

struct SheetCell {
    /// Drawn under the picture; empty: no label.
    std::string label;
    /// A window capture, bottom row first.
    std::shared_ptr<Platform::Texture> picture;
    /// The part to show, in picture pixels from the bottom-left (min, max); widened by a margin to the cell's
    /// shape and kept inside the picture. Unset: the whole picture.
    std::optional<std::pair<Platform::Vec2, Platform::Vec2>> region;
};

/// A block of cells that starts on a row of its own (the vehicles, then the garage).
struct SheetGroup {
    std::vector<SheetCell> cells;
    /// Cells per row.
    int columns = 1;
    int cellWidth = 180;
    int cellHeight = 320;
};

struct SheetLayout {
    int labelHeight = 22;
    int gap = 6;
    /// The TrueType font of the labels; without it the cells go unlabelled (one line says so).
    std::string fontPath;
};

/// Rows of each group top to bottom, each picture (or its region) shrunk (area average) to fit its cell and
/// centred in it, its label under it. Null when there are no cells.
std::shared_ptr<Platform::Texture> ComposeSheet(const std::vector<SheetGroup>& groups, const SheetLayout& layout);
