// Next to an OrinButton inside a scroll list: hands the drag on to the list, so that a drag starting on a
// button scrolls the list (the button's own drag handling still cancels its click).
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/ScrollView.h"

namespace Orin {

class OrinButton_ScrollView : public Platform::Behaviour,
                              public Platform::IDragBegan,
                              public Platform::IDragging,
                              public Platform::IDragEnded {
    VELMORA_COMPONENT(OrinButton_ScrollView, Platform::Behaviour)
public:
    /// The scroll list among this object's parents, looked up on first use.
    Platform::Handle<Platform::ScrollView> _ScrollList;
    Platform::ScrollView* ScrollList();

    void OnDragBegan(const Platform::PointerEvent& e) override;
    void OnDragging(const Platform::PointerEvent& e) override;
    void OnDragEnded(const Platform::PointerEvent& e) override;
};

} // namespace Orin
