// The level's heads-up display: the canvas, InGameUIManager with every widget it drives, and the clear and
// game-over screens. Layout for a 1080 × 1920 portrait reference: money, stage and the small settings at the
// top, retry, free money and the step indicator under them, the scroll selector along the bottom just above the
// ad banner, big buttons in the lower middle.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/hud/InGameUIManager.h"
#include "game/hud/UIColorSliderController.h"
#include "game/hud/UIMainMenuController.h"
#include "game/hud/UIMoneyController.h"
#include "game/hud/UIProgressController.h"
#include "game/hud/UIProgressStepController.h"
#include "game/hud/UIResultController.h"
#include "game/hud/UIScrollViewButtonController.h"
#include "game/hud/UIScrollViewController.h"
#include "game/hud/UISprayController.h"
#include "game/hud/UIStageController.h"
#include "kit/AutoScale_Pendulum.h"
#include "kit/CoinFly.h"
#include "kit/ConfettiBurst.h"
#include "kit/GameClearScreen.h"
#include "kit/GameOverScreen.h"
#include "kit/OrinButton.h"
#include "kit/OrinButton_ScrollView.h"
#include "kit/PopScale.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutFitter.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tools/content/Builders.h"
#include "tools/content/UiKit.h"

namespace Orin::Velmora::Content {

using namespace Platform;

namespace {

/// Free money on offer, written on its button (the level flow grants this amount).
constexpr const char* FREE_MONEY_CAPTION = "$5000";
constexpr float MARGIN = 30;
/// Height of the top row (settings, stage, money) and of the row under it (retry, free money).
constexpr float TOP_ROW = 110;
constexpr float SECOND_ROW = 140;
constexpr float SELECTOR_HEIGHT = 300;
/// The selector sits on the ad banner with a small gap, so no item is hidden behind it.
constexpr float SELECTOR_BOTTOM = layout::BANNER + 16;
constexpr float MARKER_SIZE = 72;
constexpr float SUB_PROGRESS_HEIGHT = 28;
/// The next button over the clear screen, below its figures.
constexpr float NEXT_BUTTON_Y = 540;
static_assert(SELECTOR_BOTTOM + SELECTOR_HEIGHT + 24 == layout::BOTTOM_ROWS, "the selector fills the bottom rows");
constexpr float ITEM_WIDTH = 220;
constexpr float ITEM_HEIGHT = 260;
/// The lock and video badges in an item's top-left corner, and their inset from its edges.
constexpr float BADGE = 92;
constexpr float BADGE_INSET = 6;
constexpr float VIBRATION_MARK = 46;
/// The invitation over the selector on the first screen, above the legal links.
constexpr const char* PICK_CAPTION = "PICK A CAR!";

const Color ICON_GLOW{1.0f, 0.82f, 0.2f, 0.35f};
/// A star place not earned: a pale outline on the shade.
const Color STAR_SLOT{1, 1, 1, 0.55f};
constexpr float STAR_POP_DELAY = 0.2f;

/// A rect whose pivot is its centre, `centre` away from the anchor point `anchor` of the parent: effects that
/// scale it grow it about its middle.
RectSpec CentredAt(Vec2 anchor, Vec2 centre, Vec2 size) { return {anchor, anchor, {0.5f, 0.5f}, centre, size}; }

/// Sets a private reference of a widget; a miss is a generator fault, named in one line.
void Wire(Component& component, const char* field, Object* target) {
    if (!UiKit::SetReference(component, field, target))
        LogError("HudBuilder: could not set {0}.{1}", component.Type().Name(), field);
}

Text* TextOf(SceneObject* o) { return o->Get<Text>(); }
Text* CaptionOf(SceneObject* button) { return button->FindChild("Text")->Get<Text>(); }
OrinButton* ButtonOf(SceneObject* o) { return o->Get<OrinButton>(); }

/// The widgets other builders put into their panels, when they did.
template <class T>
T* Panel(SceneObject* holder) {
    return holder ? holder->GetInChildren<T>(true) : nullptr;
}

struct TopBar {
    SceneObject* money = nullptr;
    SceneObject* stage = nullptr;
    SceneObject* vibration = nullptr;
    SceneObject* sound = nullptr;
    SceneObject* retry = nullptr;
    SceneObject* freeMoney = nullptr;
};

/// `selection`: the full-screen group shown only while a vehicle is being chosen.
TopBar BuildTopBar(const UiKit& ui, SceneObject* hud, SceneObject* selection) {
    TopBar top;
    const float row1 = -MARGIN - TOP_ROW / 2;
    const float row2 = row1 - TOP_ROW / 2 - MARGIN - SECOND_ROW / 2;

    top.vibration = ui.Button(hud, "VibrationButton", CentredAt({0, 1}, {MARGIN + 165, row1}, {330, TOP_ROW}),
                              "Vibration: ON", ui::Blue, sprite::Plate3x1, 38);
    // The setting reads by its look too: a blue plate with a green tick, a grey one with a grey cross. The
    // mark sits on the plate's bottom-right corner, clear of the caption.
    for (const auto& [name, badge] : {std::pair{"On", sprite::BadgeOn}, std::pair{"Off", sprite::BadgeOff}}) {
        SceneObject* mark =
            ui.Picture(top.vibration, name, CentredAt({1, 0}, {-6, 12}, {VIBRATION_MARK, VIBRATION_MARK}), badge);
        mark->SetActive(std::string_view(name) == "On");
    }

    top.stage =
        ui.Image(hud, "Stage", CentredAt({0.5f, 1}, {0, row1}, {300, TOP_ROW - 10}), sprite::Plate3x1, ui::Panel);
    ui.Label(top.stage, "Text", UiKit::Stretch(6), "DAY 1", 60, ui::Paper)->Get<Text>()->shrinkToFit = true;
    top.stage->Get<Image>()->receivesPointer = false;

    // Pivot near the right edge: the gain effect enlarges the counter by half, and it must stay on screen.
    top.money = ui.Image(hud, "Money", {{1, 1}, {1, 1}, {0.9f, 0.5f}, {-MARGIN - 33, row1}, {330, TOP_ROW}},
                         sprite::Plate3x1, ui::Panel);
    top.money->Get<Image>()->receivesPointer = false;
    ui.Picture(top.money, "Coin", UiKit::Anchored({0, 0.5f}, {14, 0}, {84, 84}), sprite::Coin);
    // Up to "$2147483647", the most the profile holds.
    ui.Label(top.money, "Amount", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {46, 0}, {-110, -10}}, "$0", 60, ui::Paper)
        ->Get<Text>()
        ->shrinkToFit = true;

    top.retry =
        ui.Button(hud, "RetryButton", CentredAt({0, 1}, {MARGIN + SECOND_ROW / 2, row2}, {SECOND_ROW, SECOND_ROW}), "",
                  ui::Orange, sprite::Circle);
    ui.Picture(top.retry, "Icon", UiKit::Stretch(28), sprite::Retry);

    // The sound switch sits beside the retry button on the first screen, where the step markers and bars of
    // the later phases are not shown yet; it comes and goes with the legal links.
    top.sound = ui.Button(selection, "SoundButton",
                          CentredAt({0, 1}, {MARGIN + SECOND_ROW + MARGIN + 130, row2}, {260, TOP_ROW}), "Sound: ON",
                          ui::Blue, sprite::Plate3x1, 38);

    top.freeMoney = ui.Button(hud, "FreeMoneyButton", CentredAt({1, 1}, {-MARGIN - 165, row2}, {330, TOP_ROW}), "",
                              ui::Green, sprite::Plate3x1);
    ui.Picture(top.freeMoney, "Video", UiKit::Anchored({0, 0.5f}, {18, 0}, {84, 84}), sprite::Video);
    ui.Label(top.freeMoney, "Text", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {46, 0}, {-110, -10}}, FREE_MONEY_CAPTION, 56,
             ui::Paper);
    top.freeMoney->SetActive(false); // the level flow shows it where it is offered
    return top;
}

/// The step indicator: a row that lays out the markers copied from its hidden template. It shares the second
/// row with the retry button and the free-money button, which is never shown while the steps are.
SceneObject* BuildSteps(const UiKit& ui, SceneObject* hud) {
    const float y = -MARGIN - TOP_ROW - MARGIN - MARKER_SIZE / 2;
    SceneObject* steps = ui.Rect(hud, "Progress", CentredAt({0.5f, 1}, {0, y}, {560, MARKER_SIZE}));
    auto* fitter = steps->Add<LayoutFitter>();
    fitter->spacing = 28;
    fitter->paddingLeft = fitter->paddingRight = 10;
    auto* progress = steps->Add<UIProgressController>();

    SceneObject* step = ui.Rect(steps, "Step", UiKit::Centered({0, 0}, {MARKER_SIZE, MARKER_SIZE}));
    auto* marker = step->Add<UIProgressStepController>();
    SceneObject* notStarted =
        ui.Picture(step, "NotStarted", UiKit::Centered({0, 0}, {48, 48}), sprite::Circle, ui::Grey);
    SceneObject* inProgress = ui.Picture(step, "Progress", UiKit::Stretch(), sprite::Circle, ui::Orange);
    ui.Picture(inProgress, "Ring", UiKit::Stretch(10), sprite::Ring, ui::Paper);
    SceneObject* done = ui.Picture(step, "Done", UiKit::Stretch(), sprite::Circle, ui::Green);
    ui.Picture(done, "Check", UiKit::Stretch(14), sprite::Check, ui::Paper);
    inProgress->Place().SetLocalScale({0, 0, 0});
    done->Place().SetLocalScale({0, 0, 0});
    Wire(*marker, "mNotStartedObj", notStarted);
    Wire(*marker, "mProgressObj", inProgress);
    Wire(*marker, "mDoneObj", done);

    Wire(*progress, "mStepParentTran", steps);
    Wire(*progress, "mStepBaseObj", step);
    // Built by the level flow when stretching starts, shown from the first placement section on.
    steps->SetActive(false);
    return steps;
}

/// Under the steps, still inside the HUD's top rows: the colour panel shown during placement starts below them.
SceneObject* BuildSubProgress(const UiKit& ui, SceneObject* hud) {
    const float y = -MARGIN - TOP_ROW - MARGIN - MARKER_SIZE - 14 - SUB_PROGRESS_HEIGHT / 2;
    SceneObject* bar =
        ui.Picture(hud, "SubProgressBar", CentredAt({0.5f, 1}, {0, y}, {640, SUB_PROGRESS_HEIGHT}), "", ui::Ink);
    SceneObject* fill = ui.Picture(bar, "Fill", {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, -6}}, "", ui::Gold);
    auto* slider = bar->Add<Slider>();
    slider->interactable = false;
    slider->fillRect = fill;
    bar->SetActive(false); // part placement shows it per section
    return bar;
}

/// Button 0 of the selector: the model every further button is copied from. The item itself is the press
/// surface, so the press scale moves everything on it; the badges sit on top and take their own taps.
SceneObject* BuildSelectorItem(const UiKit& ui, SceneObject* content) {
    SceneObject* item =
        ui.Button(content, "Item", UiKit::Centered({0, 0}, {ITEM_WIDTH, ITEM_HEIGHT}), "", ui::Paper, sprite::Plate1x1);
    item->Add<OrinButton_ScrollView>(); // a drag that starts on an item still scrolls the strip
    auto* controller = item->Add<UIScrollViewButtonController>();

    SceneObject* glow = ui.Picture(item, "On", UiKit::Centered({0, 25}, {196, 196}), sprite::Circle, ICON_GLOW);
    SceneObject* icon = ui.Picture(item, "Icon", UiKit::Centered({0, 25}, {176, 176}), "Texture/Parts/icon_Part_008");
    SceneObject* value =
        ui.Picture(item, "Value", UiKit::Anchored({0.5f, 0}, {0, 10}, {196, 60}), sprite::Plate3x1, ui::Ink);
    SceneObject* price = ui.Label(value, "Price", UiKit::Stretch(4), "", 40, ui::Paper);

    // Each badge is its own overlay, so the unlock animation finds the lock it fades. The lock and the video
    // mark share the top-left corner, the attention mark takes the top-right one: the icon's lower half, where
    // a length card writes its length, stays clear.
    SceneObject* store = ui.Button(item, "Store", UiKit::Anchored({0, 1}, {BADGE_INSET, -BADGE_INSET}, {BADGE, BADGE}),
                                   "", ui::Paper, sprite::BadgeStore);
    SceneObject* video = ui.Button(item, "Video", UiKit::Anchored({0, 1}, {BADGE_INSET, -BADGE_INSET}, {BADGE, BADGE}),
                                   "", ui::Paper, sprite::BadgeVideo);
    SceneObject* bang = ui.Button(item, "Bang", UiKit::Anchored({1, 1}, {-BADGE_INSET, -BADGE_INSET}, {72, 72}), "",
                                  ui::Paper, sprite::BadgeBang);
    // The badges are only signs: taps on them belong to the item, whose click buys, watches the video or picks
    // (no phase gives a badge a handler of its own).
    for (SceneObject* badge : {store, video, bang}) badge->Get<Image>()->receivesPointer = false;
    for (SceneObject* badge : {store, video, bang}) badge->SetActive(false);

    // The chosen card answers the tap: its picture pops.
    auto* pop = item->Add<PopScale>();
    pop->target = icon;
    UiKit::Bind(ButtonOf(item)->onClick, item, "PopScale", "Pop");

    controller->mImage = icon->Get<Image>();
    controller->mOnImage = glow->Get<Image>();
    controller->mVideoOverlay = video;
    controller->mStoreOverlay = store;
    controller->mValue = value;
    controller->mButton = ButtonOf(item);
    controller->mVideoButton = ButtonOf(video);
    controller->mStoreButton = ButtonOf(store);
    controller->mBangButton = ButtonOf(bang);
    controller->mText = TextOf(price);
    return item;
}

SceneObject* BuildSelector(const UiKit& ui, SceneObject* hud) {
    SceneObject* strip =
        ui.Image(hud, "ScrollView", {{0, 0}, {1, 0}, {0.5f, 0}, {0, SELECTOR_BOTTOM}, {-2 * 24, SELECTOR_HEIGHT}},
                 sprite::Plate3x1, ui::Panel);
    auto* controller = strip->Add<UIScrollViewController>();
    auto* scroll = strip->Add<ScrollView>();
    // The content fills the viewport when scrolling is switched off: the strip shows its start. Its pivot on
    // the left edge keeps that edge in place when the fitter resizes it, so no layout change counts as a
    // scroll (the first scroll is reported).
    SceneObject* content = ui.Rect(strip, "Content", {{0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0}});
    auto* fitter = content->Add<LayoutFitter>();
    fitter->spacing = 20;
    fitter->paddingLeft = fitter->paddingRight = 20;
    fitter->paddingTop = fitter->paddingBottom = (SELECTOR_HEIGHT - ITEM_HEIGHT) / 2;
    scroll->content = content;
    scroll->horizontal = true;
    scroll->vertical = false;

    SceneObject* item = BuildSelectorItem(ui, content);
    if (!UiKit::SetReferences(*controller, "mButtons", {item->Get<UIScrollViewButtonController>()}))
        LogError("HudBuilder: could not set UIScrollViewController.mButtons");
    return strip;
}

struct Bonus {
    SceneObject* banner = nullptr;
    Text* percent = nullptr;
    Text* rank = nullptr;
    std::vector<Handle<Image>> backs;
};

/// The garage-rank banner: the rank's emblem (0 none, 1 gold, 2 black, 3 titanium) beside the two lines. It comes
/// with the clear screen, under its figures.
Bonus BuildBonus(const UiKit& ui, SceneObject* parent) {
    Bonus b;
    b.banner = ui.Picture(parent, "Bonus", UiKit::Centered({0, -170}, {800, 200}), sprite::Plate4x1, ui::Panel);
    const char* names[] = {"None", "Gold", "Black", "Titanium"};
    for (int i = 0; i < 4; ++i) {
        SceneObject* back = ui.Picture(b.banner, std::string("Rank") + names[i],
                                       UiKit::Anchored({0, 0.5f}, {24, 0}, {160, 160}), sprite::RANK_EMBLEMS[i]);
        back->SetActive(false);
        b.backs.emplace_back(back->Get<Image>());
    }
    b.percent = TextOf(
        ui.Label(b.banner, "Percent", {{0, 0.45f}, {1, 1}, {0.5f, 0.5f}, {90, 0}, {-220, -10}}, "+0%", 84, ui::Gold));
    b.rank = TextOf(ui.Label(b.banner, "Rank", {{0, 0}, {1, 0.45f}, {0.5f, 0.5f}, {90, 10}, {-220, 0}}, "RANK BONUS",
                             44, ui::Paper));
    b.banner->SetActive(false); // shown at level completion when the garage has a rank
    return b;
}

/// What shows only while a vehicle is being chosen: the legal links just above the selector, the invitation
/// over them and the sound switch (added by the top bar), in one full-screen group.
SceneObject* BuildLegal(const UiKit& ui, SceneObject* hud, SceneObject* legalTarget) {
    SceneObject* legal = ui.Rect(hud, "Legal", UiKit::Stretch());
    const float links = layout::BOTTOM_ROWS + 40;
    SceneObject* privacy = ui.Button(legal, "PrivacyPolicyButton", CentredAt({0.5f, 0}, {-200, links}, {360, 80}),
                                     "Privacy Policy", ui::Panel, sprite::Plate4x1, 36);
    SceneObject* terms = ui.Button(legal, "TermsOfUseButton", CentredAt({0.5f, 0}, {200, links}, {360, 80}),
                                   "Terms of Use", ui::Panel, sprite::Plate4x1, 36);
    SceneObject* invite =
        ui.Picture(legal, "Invite", CentredAt({0.5f, 0}, {0, links + 150}, {640, 120}), sprite::Plate4x1, ui::Panel);
    ui.Label(invite, "Text", UiKit::Stretch(6), PICK_CAPTION, 68, ui::Gold);
    auto* breathe = invite->Add<AutoScale_Pendulum>();
    breathe->amplitude = {0.05f, 0.05f, 0};
    breathe->interval = 1.6f;
    UiKit::Bind(ButtonOf(privacy)->onClick, legalTarget, "InGameUIManager", "OpenPrivacyPolicy");
    UiKit::Bind(ButtonOf(terms)->onClick, legalTarget, "InGameUIManager", "OpenTermsOfUse");
    return legal;
}

/// The two-button dialog; no level flow opens it, but it is wired like the rest.
SceneObject* BuildMainMenu(const UiKit& ui, SceneObject* hud) {
    SceneObject* menu = ui.Image(hud, "MainMenu", UiKit::Stretch(), "", ui::Shade); // modal: takes every tap
    auto* controller = menu->Add<UIMainMenuController>();
    SceneObject* panel = ui.Image(menu, "Panel", UiKit::Centered({0, 0}, {820, 820}), sprite::Plate1x1, ui::Panel);
    SceneObject* image = ui.Picture(panel, "Image", UiKit::Centered({0, 150}, {380, 380}), sprite::Star, ui::Gold);
    SceneObject* text = ui.Label(panel, "Text", UiKit::Centered({0, -120}, {740, 150}), "", 52, ui::Paper);
    SceneObject* reject = ui.Button(panel, "RejectButton", UiKit::Centered({-190, -300}, {330, 110}), "NO", ui::Red,
                                    sprite::Plate3x1, 60);
    SceneObject* accept = ui.Button(panel, "AcceptButton", UiKit::Centered({190, -300}, {330, 110}), "YES", ui::Green,
                                    sprite::Plate3x1, 60);
    Wire(*controller, "mImage", image->Get<Image>());
    Wire(*controller, "mText", TextOf(text));
    Wire(*controller, "mRejectButton", ButtonOf(reject));
    Wire(*controller, "mAcceptButton", ButtonOf(accept));
    menu->SetActive(false);
    return menu;
}

struct EndScreens {
    Bonus bonus;
    SceneObject* next = nullptr;
};

/// The clear and game-over screens, with the HUD's bonus banner and Next button between them: drawn over the
/// clear screen's shade, under the game-over screen. Nothing on the clear screen takes a tap, so the Next
/// button stays reachable whatever the order.
EndScreens BuildEndScreens(const UiKit& ui, SceneObject* holder, SceneObject* gameLoop) {
    EndScreens end;
    auto* clear = holder->Add<GameClearScreen>();
    SceneObject* screen = ui.Picture(holder, "GameClear", UiKit::Stretch(), "", ui::Shade);
    ui.Label(screen, "Title", UiKit::Centered({0, 560}, {1000, 160}), "COMPLETE!", 110, ui::Gold);
    const Vec2 starAt[] = {{-260, 320}, {0, 360}, {260, 320}};
    for (int i = 0; i < 3; ++i) {
        // Every place shows: the earned star covers its outline.
        ui.Picture(screen, "StarSlot" + std::to_string(i), UiKit::Centered(starAt[i], {210, 210}), sprite::StarOutline,
                   STAR_SLOT);
        SceneObject* star = ui.Picture(screen, "Star" + std::to_string(i), UiKit::Centered(starAt[i], {210, 210}),
                                       sprite::Star, ui::Gold);
        // Earned stars pop in one after another.
        auto* pop = star->Add<PopScale>();
        pop->popOnEnable = true;
        pop->delay = STAR_POP_DELAY * static_cast<float>(i + 1);
        pop->scale = 1.3f;
        pop->settle = 0.35f;
        star->SetActive(false);
        // Each star rings as it appears, one after another and a step higher.
        auto* ring = star->Add<AudioSource>();
        ring->clip = "Audio/star.wav";
        ring->playOnEnable = true;
        ring->delay = 0.3f + 0.35f * static_cast<float>(i);
        ring->pitch = 1.0f + 0.125f * static_cast<float>(i);
        ring->priority = 3;
        clear->stars.emplace_back(star);
    }
    SceneObject* record =
        ui.Label(screen, "NewRecord", UiKit::Centered({0, 150}, {900, 100}), "NEW RECORD!", 64, ui::Orange);
    record->SetActive(false);
    SceneObject* score = ui.Label(screen, "Score", UiKit::Centered({0, 10}, {900, 150}), "$0", 110, ui::Paper);
    SceneObject* effects = ui.Rect(screen, "Effects", UiKit::Stretch());
    auto* confetti = ui.Rect(effects, "Confetti", UiKit::Centered({0, 700}, {100, 100}))->Add<ParticleEmitter>();
    confetti->rate = 60;
    confetti->spread = 60;
    confetti->startColor = ui::Gold;
    // The HUD's own shower: paper pieces over the whole screen, played each time the effects show.
    auto* shower = effects->Add<ConfettiBurst>();
    SceneObject* piece = ui.Picture(effects, "ConfettiPiece", UiKit::Centered({0, 0}, {26, 44}), "", ui::Gold);
    piece->SetActive(false);
    shower->piece = piece;
    SceneObject* cheerObject = ui.Rect(screen, "Cheer", UiKit::Centered({0, 0}, {100, 100}));
    auto* cheer = cheerObject->Add<ParticleEmitter>();
    cheer->looping = false;
    auto* cheerSound = cheerObject->Add<AudioSource>();
    cheerSound->clip = "Audio/cheer.wav";
    cheerSound->playOnEnable = true;
    cheerSound->priority = 3;
    auto* tick = ui.Rect(screen, "CountTick", UiKit::Centered({0, 0}, {10, 10}))->Add<AudioSource>();
    tick->clip = "Audio/coin.wav";
    tick->volume = 0.6f;
    clear->newRecord = TextOf(record);
    clear->score = TextOf(score);
    clear->screen = screen;
    clear->effects = effects;
    clear->cheer = cheer;
    clear->cheerSound = cheerSound;
    clear->countTick = tick;
    screen->SetActive(false);

    end.bonus = BuildBonus(ui, holder);
    end.next = ui.Button(holder, "NextButton", CentredAt({0.5f, 0}, {0, NEXT_BUTTON_Y}, {600, 200}), "NEXT", ui::Green,
                         sprite::Plate3x1, 96);
    end.next->SetActive(false);

    auto* over = holder->Add<GameOverScreen>();
    SceneObject* view = ui.Image(holder, "GameOver", UiKit::Stretch(), "", ui::Shade);
    ui.Label(view, "Title", UiKit::Centered({0, 300}, {1000, 160}), "GAME OVER", 110, ui::Red);
    SceneObject* retry = ui.Button(view, "RetryButton", UiKit::Centered({0, -200}, {600, 200}), "RETRY", ui::Orange,
                                   sprite::Plate3x1, 90);
    UiKit::Bind(ButtonOf(retry)->onClick, gameLoop, "GameLoopManager", "RetryLevel");
    over->view = view;
    view->SetActive(false);
    return end;
}

} // namespace

void BuildHud(SceneKit& kit, LevelObjects& level) {
    const UiKit ui(kit.GetWorld());
    HudObjects& h = level.hud;
    SceneObject* gameLoop = level.systems.gameLoop;
    h.canvas->Add<Canvas>();

    SceneObject* hud = h.hud;
    auto* manager = hud->Add<InGameUIManager>();

    // Drawing order is child order: the rows first, the selector, then the buttons, the dialog last.
    SceneObject* steps = BuildSteps(ui, hud);
    SceneObject* subProgress = BuildSubProgress(ui, hud);
    SceneObject* praise = ui.Label(hud, "PraiseText", UiKit::Centered({0, 180}, {1000, 160}), "Great!", 90, ui::Gold);
    praise->SetActive(false); // the template; each pop-up is a copy
    SceneObject* selector = BuildSelector(ui, hud);
    SceneObject* legal = BuildLegal(ui, hud, hud);
    const TopBar top = BuildTopBar(ui, hud, legal);

    // Never shown by the game and bound to nothing.
    SceneObject* start = ui.Button(hud, "StartButton", CentredAt({0.5f, 0}, {0, NEXT_BUTTON_Y}, {600, 200}), "START",
                                   ui::Blue, sprite::Plate3x1, 96);
    start->SetActive(false);
    SceneObject* menu = BuildMainMenu(ui, hud);
    const EndScreens end = BuildEndScreens(ui, h.endScreens, gameLoop);
    SceneObject* next = end.next;
    const Bonus& bonus = end.bonus;

    UiKit::Bind(ButtonOf(next)->onClick, gameLoop, "GameLoopManager", "GoToNextLevel");
    UiKit::Bind(ButtonOf(top.retry)->onClick, gameLoop, "GameLoopManager", "RetryLevel");
    UiKit::Bind(ButtonOf(top.freeMoney)->onClick, gameLoop, "GameLoopManager", "GrantMoney");
    UiKit::Bind(ButtonOf(top.vibration)->onClick, hud, "InGameUIManager", "ToggleVibrationEnabled");
    UiKit::Bind(ButtonOf(top.sound)->onClick, hud, "InGameUIManager", "ToggleSoundEnabled");

    auto* money = top.money->Add<UIMoneyController>();
    // Coins fly into the counter whenever money is earned: over the whole canvas, drawn last, so that they
    // show over the clear screen's shade too.
    SceneObject* flight = ui.Rect(h.canvas, "CoinFly", UiKit::Stretch());
    auto* coins = flight->Add<CoinFly>();
    SceneObject* coin = ui.Picture(flight, "CoinTemplate", UiKit::Centered({0, 0}, {96, 96}), sprite::Coin);
    coin->SetActive(false);
    coins->coin = coin;
    coins->target = top.money->FindChild("Coin");
    UiKit::Bind(money->onGain, flight, "CoinFly", "Play");
    Wire(*money, "mRectTran", top.money);
    Wire(*money, "mText", TextOf(top.money->FindChild("Amount")));
    auto* stage = top.stage->Add<UIStageController>();
    Wire(*stage, "mText", TextOf(top.stage->FindChild("Text")));

    manager->mScrollView = selector->Get<UIScrollViewController>();
    manager->mProgress = steps->Get<UIProgressController>();
    manager->mResult = Panel<UIResultController>(h.resultPanel);
    manager->mColorSlider = Panel<UIColorSliderController>(h.colorPanel);
    manager->mMainMenu = menu->Get<UIMainMenuController>();
    manager->mMoney = money;
    manager->mNextButton = next;
    manager->mStartButton = start;
    manager->mRetryButton = top.retry;
    manager->mBonus = bonus.banner;
    manager->mBonusPercentText = bonus.percent;
    manager->mBonusRankText = bonus.rank;
    manager->mBonusBackImages = bonus.backs;
    manager->mStage = stage;
    manager->mLegalUI = legal;
    manager->vibrationButtonText = CaptionOf(top.vibration);
    manager->soundButtonText = CaptionOf(top.sound);
    manager->vibrationButtonImage = top.vibration->Get<Image>();
    manager->vibrationOnColor = ui::Blue;
    manager->vibrationOffColor = ui::Grey;
    manager->vibrationOnMark = top.vibration->FindChild("On");
    manager->vibrationOffMark = top.vibration->FindChild("Off");
    manager->mSprayRate = Panel<UISprayController>(h.sprayPanel);
    manager->mFreeMoneyButton = top.freeMoney;
    manager->subProgressBar = subProgress->Get<Slider>();
    manager->praiseText = TextOf(praise);
}

} // namespace Orin::Velmora::Content
