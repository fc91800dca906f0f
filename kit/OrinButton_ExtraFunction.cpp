#include "kit/OrinButton_ExtraFunction.h"

#include "kit/OrinButton.h"

namespace Orin {

Orin::OrinButton* OrinButton_ExtraFunction::OrinButton() {
    // A group may drive an extra function of a button that has never been active (so never created).
    if (!mOrinButton) mOrinButton = Owner().Get<Orin::OrinButton>();
    return mOrinButton.Get();
}

void OrinButton_ExtraFunction::OnCreate() { mOrinButton = Owner().Get<Orin::OrinButton>(); }

} // namespace Orin
