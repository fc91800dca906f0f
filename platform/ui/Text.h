// A text label: the string, its size in reference pixels, colour (the graphic's tint) and alignment in its
// rect. Drawing is the window's business.
#pragma once

#include <string>

#include "platform/core/Enum.h"
#include "platform/ui/Graphic.h"

namespace Platform {

enum class TextAlignment : std::int32_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
VELMORA_ENUM_NAMES(TextAlignment, {0, "UpperLeft"}, {1, "UpperCenter"}, {2, "UpperRight"}, {3, "MiddleLeft"},
                   {4, "MiddleCenter"}, {5, "MiddleRight"}, {6, "LowerLeft"}, {7, "LowerCenter"}, {8, "LowerRight"})

class Text : public Graphic {
    VELMORA_COMPONENT(Text, Graphic)
public:
    std::string text;
    std::int32_t fontSize = 40;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    /// A line wider than the rect is drawn smaller until it fits, instead of running out of it (figures that
    /// grow, such as money).
    bool shrinkToFit = false;

    void SetText(std::string value) { text = std::move(value); }

    void Fields(FieldVisitor& v) override {
        Graphic::Fields(v);
        v("text", text);
        v("fontSize", fontSize);
        v("alignment", alignment);
        v("shrinkToFit", shrinkToFit);
    }
};

} // namespace Platform
