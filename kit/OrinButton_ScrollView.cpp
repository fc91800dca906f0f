#include "kit/OrinButton_ScrollView.h"

#include "platform/core/SceneObject.h"

namespace Orin {

VELMORA_REGISTER(OrinButton_ScrollView)

Platform::ScrollView* OrinButton_ScrollView::ScrollList() {
    if (!_ScrollList) _ScrollList = Owner().GetInParent<Platform::ScrollView>(true);
    return _ScrollList.Get();
}

// A switched-off list (scrolling not allowed) ignores the drag, as it would a drag on itself.
void OrinButton_ScrollView::OnDragBegan(const Platform::PointerEvent& e) {
    if (Platform::ScrollView* list = ScrollList(); list && list->IsLive()) list->OnDragBegan(e);
}

void OrinButton_ScrollView::OnDragging(const Platform::PointerEvent& e) {
    if (Platform::ScrollView* list = ScrollList(); list && list->IsLive()) list->OnDragging(e);
}

void OrinButton_ScrollView::OnDragEnded(const Platform::PointerEvent& e) {
    // Always: a list switched off mid-drag must not stay in its drag.
    if (Platform::ScrollView* list = ScrollList()) list->OnDragEnded(e);
}

} // namespace Orin
