/*
 * Loads a small dialog scene and checks that the controller hands its text, picture and button
 * handlers on to the objects it refers to. The scene refers to objects by id, the tests by path
 * under Dialog. A button keeps its handlers in two places, listeners added by code and calls
 * written in the scene, and the first test checks that changing the former leaves the latter
 * alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/hud/UIMainMenuController.h"
#include "kit/OrinButton.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/harness/TestWorld.h"

using namespace Platform;
using Orin::OrinButton;
using Orin::Velmora::UIMainMenuController;

namespace {

// The reject button's scene-bound call writes "bound" into the dialog's text.
const char* kDialog = R"({"objects": [{"name": "Dialog", "id": 1, "rect": {}, "components": [
    {"type": "UIMainMenuController", "mImage": 2, "mText": 3, "mRejectButton": 4, "mAcceptButton": 5}], "children": [
  {"name": "Picture", "id": 2, "rect": {}, "components": [{"type": "Image"}]},
  {"name": "Message", "id": 3, "rect": {}, "components": [{"type": "Text"}]},
  {"name": "Reject", "id": 4, "rect": {}, "components": [{"type": "Image"}, {"type": "OrinButton", "onClick": {"calls": [
    {"target": 1, "component": "UIMainMenuController", "operation": "SetText", "argument": "Text",
     "textValue": "bound"}]}}]},
  {"name": "Accept", "id": 5, "rect": {}, "components": [{"type": "Image"}, {"type": "OrinButton"}]}]}]})";

struct Dialog : ::testing::Test {
    Testing::TestWorld t;
    UIMainMenuController* dialog = nullptr;
    void SetUp() override {
        ASSERT_TRUE(t.LoadScene("Dialog", kDialog));
        dialog = t.FindComponent<UIMainMenuController>("Dialog");
        t.Step();
    }
    // The name must be a child of Dialog with an OrinButton on it, since the result is
    // dereferenced.
    OrinButton& Button(const char* name) { return *t.FindComponent<OrinButton>(std::string("Dialog/") + name); }
    const std::string& Message() { return t.FindComponent<Text>("Dialog/Message")->text; }
};

TEST_F(Dialog, ReplacingAHandlerDropsTheEarlierOneAndKeepsTheSceneBinding) {
    int first = 0, second = 0, accepted = 0;
    dialog->SetOnClickRejectCallback([&] { ++first; });
    dialog->SetOnClickRejectCallback([&] { ++second; });
    dialog->SetOnClickAcceptCallback([&] { ++accepted; });
    dialog->SetText("Sell it?");
    EXPECT_EQ(Message(), "Sell it?");

    // One click runs the handler set last and the scene's call, so second becomes 1 while the text
    // changes from "Sell it?" to "bound".
    Button("Reject").onClick.Invoke();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(accepted, 0);
    EXPECT_EQ(Message(), "bound") << "the scene's handler still runs";

    // Null removes the code's handler and adds none: no listener is left, while the one call from
    // the scene stays. Accept's handler is not affected.
    dialog->SetOnClickRejectCallback(nullptr);
    EXPECT_EQ(Button("Reject").onClick.ListenerCount(), 0u);
    EXPECT_EQ(Button("Reject").onClick.calls.size(), 1u);
    Button("Accept").onClick.Invoke();
    EXPECT_EQ(accepted, 1);
}

TEST_F(Dialog, SetImageShowsTheSprite) {
    auto texture = std::make_shared<Texture>(2, 2, Color::White(), "Portrait");
    const auto sprite = Sprite::Whole(texture);
    dialog->SetImage(sprite);
    EXPECT_EQ(t.FindComponent<Image>("Dialog/Picture")->GetSprite(), sprite);
    // A null sprite is accepted and clears the picture.
    dialog->SetImage(nullptr);
    EXPECT_EQ(t.FindComponent<Image>("Dialog/Picture")->GetSprite(), nullptr);
}

} // namespace
