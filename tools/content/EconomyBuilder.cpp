// The sale and the garage economy: SellingManager and the offer panel, the garage parts with their price
// tags, the garage controller and screens, and the unlock gauge.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/economy/GarageCameraPosFolder.h"
#include "game/economy/GarageParts.h"
#include "game/economy/GaragePartsColorChange.h"
#include "game/economy/GaragePartsFolder.h"
#include "game/economy/GaragePriceTag.h"
#include "game/economy/GarageUpgradeManager.h"
#include "game/economy/GaugeType.h"
#include "game/economy/SellingManager.h"
#include "game/economy/UIGarageUpgrade.h"
#include "game/economy/UIGauge.h"
#include "game/hud/UIResultController.h"
#include "game/hud/UIUtil.h"
#include "kit/OrinButton.h"
#include "platform/core/Format.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "tools/content/Builders.h"
#include "tools/content/UiKit.h"

namespace Orin::Velmora::Content {

using namespace Platform;

namespace {

/// Prices in garage-part index order; the cheap parts come first so that the first rank is near.
constexpr std::array<std::int32_t, 12> GARAGE_PRICES = {300,  400,  500,  800,  900,  1000,
                                                        1200, 1500, 1800, 2000, 2500, 3000};

/// Icon numbers of the special vehicles' pictures, in GaugeType order (aeroplane, tank, motorbike).
constexpr std::array<UIUtil::PartEnum, 3> GAUGE_PICTURES = {
    UIUtil::PartEnum::Car_Plane_Cessna, UIUtil::PartEnum::Car_Abrams_M1, UIUtil::PartEnum::Car_Bike_Choper};

const Color DIM_PICTURE{0.22f, 0.24f, 0.3f, 1};
/// The garage view's heading, under the HUD's top rows (which stay up in the garage).
constexpr float GARAGE_TOP = -layout::TOP_ROWS - 40;
constexpr float RANK_ICON = 140;
/// The garage view's bottom row (step left, done, step right), over the ad banner.
constexpr float GARAGE_BOTTOM = layout::BANNER + 40;
/// The confirm dialog's box, in the lower middle of the screen whatever part it is about: placed over the part
/// it would run off the screen for a part near an edge. A pin over the part says which one it is.
constexpr float CONFIRM_WIDTH = 720;
constexpr float CONFIRM_HEIGHT = 360; // the 2 × 1 plate's shape
constexpr float CONFIRM_Y = -330;
const Color BLACKOUT{0, 0, 0, 0};
const Color GAUGE_WELL{0.07f, 0.08f, 0.11f, 1};

std::string IconPath(UIUtil::PartEnum icon) {
    return Format(UIUtil::PARTS_TEXTURE_PASS, static_cast<std::int32_t>(icon));
}

std::string FramePath(GaugeType type) { return Format("Texture/Gauge/frame_{0}", EnumName(type)); }

/// A button's own caption label.
Text* Caption(SceneObject* button) { return button->FindChild("Text")->Get<Text>(); }

/// The small mark in a button's top-right corner that says "this one shows a video".
SceneObject* VideoMark(const UiKit& ui, SceneObject* button) {
    SceneObject* mark = ui.Image(button, "VideoMark", UiKit::Anchored({1, 1}, {14, 14}, {64, 64}), sprite::BadgeVideo);
    mark->Get<Image>()->receivesPointer = false;
    return mark;
}

void BuildOfferPanel(const UiKit& ui, LevelObjects& level) {
    SceneObject* panel = level.hud.resultPanel;
    ui.Image(panel, "Shade", UiKit::Stretch(), "", ui::Shade);
    SceneObject* card = ui.Image(panel, "Card", UiKit::Centered({0, 60}, {940, 1180}), "", ui::Panel);

    SceneObject* title = ui.Label(card, "Title", UiKit::Centered({0, 500}, {860, 130}), "", 52);
    // The portraits slide 600 units out and in; the strip clips them to the card, and is narrow enough that a
    // portrait waiting 600 units out does not peek in at its edge.
    SceneObject* strip = ui.Rect(card, "Portraits", UiKit::Centered({0, 230}, {820, 380}));
    auto* clip = strip->Add<ScrollView>();
    clip->horizontal = false;
    clip->vertical = false;
    clip->inertia = false;
    clip->content = ui.Rect(strip, "Still", UiKit::Centered({0, 0}, {0, 0}));
    const std::string firstBuyer = Format(UIUtil::CHARACTER_TEXTURE_PASS, UIUtil::MIN_CHARACTER_PASS);
    // Slot 0 waits left of centre, so the first buyer appears at once on slot 1.
    SceneObject* slot0 = ui.Image(strip, "Slot0", UiKit::Centered({-600, 0}, {360, 360}), firstBuyer);
    SceneObject* slot1 = ui.Image(strip, "Slot1", UiKit::Centered({0, 0}, {360, 360}), firstBuyer);
    for (SceneObject* slot : {slot0, slot1}) slot->Get<Image>()->receivesPointer = false;

    SceneObject* value = ui.Label(card, "Value", UiKit::Centered({0, -30}, {860, 150}), "$0", 120, ui::Gold);
    SceneObject* haggle =
        ui.Button(card, "HaggleButton", UiKit::Centered({-220, -220}, {400, 160}), "HAGGLE", ui::Orange, "", 52);
    SceneObject* haggleMark = VideoMark(ui, haggle);
    SceneObject* next =
        ui.Button(card, "NextOfferButton", UiKit::Centered({220, -220}, {400, 160}), "Next\nOffer", ui::Blue, "", 44);
    SceneObject* nextMark = VideoMark(ui, next);
    nextMark->Get<Image>()->SetEnabled(false);
    SceneObject* accept =
        ui.Button(card, "AcceptButton", UiKit::Centered({0, -420}, {840, 170}), "SELL", ui::Green, "", 64);

    auto* result = panel->Add<UIResultController>();
    UiKit::SetReference(*result, "mTitle", title->Get<Text>());
    UiKit::SetReference(*result, "mValue", value->Get<Text>());
    UiKit::SetReference(*result, "mNextOfferButtonText", Caption(next));
    UiKit::SetReferences(*result, "mImages", {slot0->Get<Image>(), slot1->Get<Image>()});
    UiKit::SetReference(*result, "mAcceptButton", accept->Get<OrinButton>());
    UiKit::SetReference(*result, "mHaggleButton", haggle->Get<OrinButton>());
    UiKit::SetReference(*result, "mNextOfferButton", next->Get<OrinButton>());
    UiKit::SetReference(*result, "mHaggleVideoImage", haggleMark->Get<Image>());
    UiKit::SetReference(*result, "mNextOfferVideoImage", nextMark->Get<Image>());
    // Hidden until the sale opens it.
    panel->SetActive(false);
}

/// One part's price tag on the garage screen; its plate is the part's `ui`.
/// The part's name over its price: wide enough for the longest name ("Side Wall Paint") at its size.
void BuildPriceTag(const UiKit& ui, SceneObject* tags, GarageParts* part, SceneObject* marker) {
    SceneObject* tag = ui.Rect(tags, part->Owner().Name(), UiKit::Centered({0, 0}, {270, 140}));
    SceneObject* board = ui.Rect(tag, "Board", UiKit::Stretch());
    SceneObject* plate = ui.Button(board, "Plate", UiKit::Stretch(), "", ui::Panel);
    SceneObject* name =
        ui.Label(plate, "Name", UiKit::Anchored({0.5f, 1}, {0, -8}, {258, 44}), part->displayName, 30, ui::Paper);
    SceneObject* price = ui.Label(plate, "Price", UiKit::Anchored({0.5f, 0}, {0, 4}, {258, 84}), "", 54, ui::Gold);
    // On the price's corner, clear of a long name.
    SceneObject* enough = ui.Image(plate, "EnoughMoney", UiKit::Anchored({1, 0}, {12, -12}, {48, 48}), "", ui::Green);
    enough->Get<Image>()->receivesPointer = false;
    plate->SetActive(false);

    auto* priceTag = tag->Add<GaragePriceTag>();
    priceTag->part = part;
    priceTag->anchor = marker;
    priceTag->board = board;
    UiKit::Bind(plate->Get<OrinButton>()->onClick, tag, "GaragePriceTag", "OnClickPrice");

    part->ui = plate;
    part->priceText = price->Get<Text>();
    part->nameText = name->Get<Text>();
    part->enoughMoneyIcon = enough;
}

void BuildGarageParts(const UiKit& ui, LevelObjects& level, SceneObject* tags) {
    std::vector<Handle<GarageParts>> list;
    std::vector<Handle<GarageParts>> others;
    for (std::size_t i = 0; i < level.garage.parts.size(); ++i) {
        const GaragePartObjects& objects = level.garage.parts[i];
        GarageParts* part = nullptr;
        if (objects.recolourTarget) {
            auto* recolour = objects.root->Add<GaragePartsColorChange>();
            recolour->rend = objects.recolourTarget->Get<MeshRenderer>();
            recolour->materialAfter = objects.materialAfter;
            part = recolour;
            others.emplace_back(part);
        } else {
            part = objects.root->Add<GarageParts>();
            part->looks_prev = objects.looksPrev;
            part->looks = objects.looks;
            part->effect = objects.effect;
            list.emplace_back(part);
        }
        part->displayName = objects.displayName;
        part->price = i < GARAGE_PRICES.size() ? GARAGE_PRICES[i] : GARAGE_PRICES.back();
        part->index = static_cast<std::int32_t>(i);
        BuildPriceTag(ui, tags, part, objects.priceTag);
    }
    // The recolouring parts are the folder's "others", appended after the list: the order above is the
    // garage-part index order either way.
    auto* folder = level.garage.parts.front().root->Parent()->Add<GaragePartsFolder>();
    folder->list = std::move(list);
    folder->others = std::move(others);

    auto* views = level.garage.viewpoints.front()->Parent()->Add<GarageCameraPosFolder>();
    for (SceneObject* v : level.garage.viewpoints) views->list.emplace_back(v);

    level.systems.garageUpgrade->Add<GarageUpgradeManager>();
}

/// A rank's emblem with its name under it; both only show, the row takes no tap.
SceneObject* RankIcon(const UiKit& ui, SceneObject* parent, GarageRank rank, const char* name) {
    SceneObject* icon = ui.Picture(parent, Format("Rank{0}", EnumName(rank)),
                                   UiKit::Anchored({0.5f, 1}, {-430, GARAGE_TOP - 20}, {RANK_ICON, RANK_ICON}),
                                   sprite::RANK_EMBLEMS[static_cast<int>(rank)]);
    ui.Label(icon, "Name", {{0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, -2}, {200, 44}}, name, 32, ui::Paper);
    return icon;
}

void BuildGarageScreens(World& world, const UiKit& ui, LevelObjects& level) {
    SceneObject* panel = level.hud.garagePanel;
    SceneObject* tags = ui.Rect(panel, "PriceTags", UiKit::Stretch());
    BuildGarageParts(ui, level, tags);

    // The in-garage view: rank gauge on top, stepping and closing at the edges.
    SceneObject* view = ui.Rect(panel, "View", UiKit::Stretch());
    // A band behind the rank row: price tags of parts high up in the picture pass under it, not through it.
    ui.Image(view, "Header", UiKit::Anchored({0.5f, 1}, {0, GARAGE_TOP + 40}, {1080, 290}), "",
             {ui::Panel.r, ui::Panel.g, ui::Panel.b, 1});
    ui.Label(view, "Heading", UiKit::Anchored({0.5f, 1}, {70, GARAGE_TOP}, {760, 70}), "GARAGE RANK", 48);
    // A light rim round a dark well: an empty gauge reads as a bar to fill, not as a grey plate.
    ui.Picture(view, "GaugeFrame", UiKit::Anchored({0.5f, 1}, {70, GARAGE_TOP - 84}, {776, 76}), "", ui::Grey);
    ui.Picture(view, "GaugeBack", UiKit::Anchored({0.5f, 1}, {70, GARAGE_TOP - 90}, {760, 64}), "", GAUGE_WELL);
    SceneObject* gauge =
        ui.Image(view, "Gauge", UiKit::Anchored({0.5f, 1}, {70, GARAGE_TOP - 90}, {760, 64}), "", ui::Gold);
    gauge->Get<Image>()->fillType = ImageFill::Horizontal;
    gauge->Get<Image>()->fillAmount = 0;
    std::vector<Handle<SceneObject>> icons = {
        RankIcon(ui, view, GarageRank::None, "NO RANK"),
        RankIcon(ui, view, GarageRank::Gold, "GOLD"),
        RankIcon(ui, view, GarageRank::Black, "BLACK"),
        RankIcon(ui, view, GarageRank::Titanium, "TITANIUM"),
    };
    for (std::size_t i = 1; i < icons.size(); ++i) icons[i]->SetActive(false);
    // Starts under the gauge, empty; a rank-up writes it and drops it into view.
    SceneObject* rankUp =
        ui.Label(view, "RankUpText", UiKit::Anchored({0.5f, 1}, {0, GARAGE_TOP - 160}, {900, 90}), "", 64, ui::Gold);
    // Stepping and closing share the bottom row, so the middle of the screen is the prices' own.
    SceneObject* left =
        ui.Button(view, "LeftButton", UiKit::Anchored({0, 0}, {30, GARAGE_BOTTOM}, {180, 160}), "<", ui::Panel, "", 90);
    SceneObject* right = ui.Button(view, "RightButton", UiKit::Anchored({1, 0}, {-30, GARAGE_BOTTOM}, {180, 160}), ">",
                                   ui::Panel, "", 90);
    SceneObject* close = ui.Button(view, "CloseButton", UiKit::Anchored({0.5f, 0}, {0, GARAGE_BOTTOM}, {460, 160}),
                                   "DONE", ui::Green, "", 60);
    view->SetActive(false);

    // The stage-2 introduction: a dark overlay with the open button sliding in over it.
    SceneObject* blackout = ui.Image(panel, "Blackout", UiKit::Stretch(), "", BLACKOUT);
    blackout->SetActive(false);
    // Under the overlay: opening the garage hides the overlay, and the hint must go with it.
    SceneObject* extra = ui.Rect(blackout, "BlackoutExtra", UiKit::Anchored({0, 0.62f}, {300, 0}, {700, 200}));
    ui.Label(extra, "Hint", UiKit::Stretch(), "Upgrade your garage\nfor a bonus on every sale!", 50, ui::Paper,
             TextAlignment::MiddleLeft);
    extra->SetActive(false);

    SceneObject* open =
        ui.Button(panel, "OpenButton", UiKit::Anchored({0, 0.62f}, {30, 0}, {220, 220}), "GARAGE", ui::Blue, "", 42);
    SceneObject* canBuy = ui.Image(open, "CanBuy", UiKit::Anchored({1, 1}, {16, 16}, {70, 70}), "", ui::Red);
    canBuy->Get<Image>()->receivesPointer = false;
    ui.Label(canBuy, "Mark", UiKit::Stretch(), "!", 54);
    canBuy->SetActive(false);
    open->SetActive(false);

    // The confirm dialog: a shade that takes every press, a pin the screen places over the part, and the
    // dialog's box where it always fits.
    SceneObject* confirm = ui.Image(panel, "Confirm", UiKit::Stretch(), "", ui::Shade);
    SceneObject* pin = ui.Rect(confirm, "Pin", UiKit::Centered({0, 0}, {120, 120}));
    ui.Picture(pin, "Ring", UiKit::Stretch(), sprite::Ring, ui::Gold);
    ui.Picture(pin, "Dot", UiKit::Stretch(42), sprite::Circle, ui::Gold);
    SceneObject* window =
        ui.Image(confirm, "Window", UiKit::Anchored({0.5f, 0.5f}, {0, CONFIRM_Y}, {CONFIRM_WIDTH, CONFIRM_HEIGHT}),
                 sprite::Plate2x1, ui::Panel);
    ui.Label(window, "Question", UiKit::Centered({0, 120}, {640, 80}), "BUY THIS?", 56);
    ui.Label(window, "Currency", UiKit::Centered({-150, 25}, {60, 100}), "$", 76, ui::Gold);
    SceneObject* price = ui.Label(window, "Price", UiKit::Centered({20, 25}, {300, 100}), "0", 76, ui::Gold);
    SceneObject* buy =
        ui.Button(window, "ConfirmButton", UiKit::Centered({-160, -95}, {280, 120}), "BUY", ui::Green, "", 56);
    SceneObject* cancel =
        ui.Button(window, "CancelButton", UiKit::Centered({160, -95}, {280, 120}), "NO", ui::Red, "", 56);
    confirm->SetActive(false);

    // The rank-up burst flies with the camera, in front of it.
    SceneObject* burstObject = world.CreateObject("RankUpBurst", level.garage.camera);
    burstObject->Place().SetLocalPosition({0, 0.6f, 4});
    burstObject->Place().SetLocalEulerAngles({-90, 0, 0});
    auto* burst = burstObject->Add<ParticleEmitter>();
    burst->playOnActivation = false;
    burst->looping = false;
    burst->duration = 0.8f;
    burst->startColor = ui::Gold;
    burst->rate = 0;
    burst->burst = 60;
    burst->lifetime = 1.0f;
    burst->speed = 2.5f;
    burst->size = 0.06f;
    burst->spread = 70;

    auto* screen = panel->Add<UIGarageUpgrade>();
    screen->viewStartButton = open;
    screen->canBuyIcon = canBuy;
    screen->view = view;
    screen->gauge = gauge->Get<Image>();
    screen->effect = burst;
    screen->confirmScreen = confirm;
    screen->rtfConfirmWindow = pin;
    screen->priceText = price->Get<Text>();
    screen->rankUpText = rankUp->Get<Text>();
    screen->rankUpTextInitialLocalPos = rankUp->Place().LocalPosition();
    screen->rankIcons = std::move(icons);
    screen->blackoutBG = blackout->Get<Image>();
    screen->blackoutExtra = extra;

    auto bind = [&](SceneObject* button, const char* operation) {
        UiKit::Bind(button->Get<OrinButton>()->onClick, panel, "UIGarageUpgrade", operation);
    };
    bind(open, "OnClickOpen");
    bind(close, "OnClickClose");
    bind(left, "OnClickLeft");
    bind(right, "OnClickRight");
    bind(buy, "OnClickConfirm");
    bind(cancel, "CloseConfirmScreen");
}

void BuildGaugeScreen(const UiKit& ui, LevelObjects& level) {
    SceneObject* screen = level.hud.gaugeScreen;
    // Opaque: the level's clear screen stays up underneath, and its title would read through the heading.
    SceneObject* view = ui.Image(screen, "View", UiKit::Stretch(), "", {0.05f, 0.06f, 0.1f, 1});
    ui.Label(view, "Heading", UiKit::Centered({0, 600}, {960, 120}), "NEW VEHICLE", 80, ui::Gold);
    const RectSpec picture = UiKit::Centered({0, 160}, {640, 640});
    const std::string airplane = IconPath(GAUGE_PICTURES[0]);
    SceneObject* base = ui.Image(view, "Base", picture, airplane, DIM_PICTURE);
    SceneObject* fill = ui.Image(view, "Gauge", picture, airplane);
    fill->Get<Image>()->fillType = ImageFill::Horizontal;
    fill->Get<Image>()->fillAmount = 0;
    SceneObject* frame = ui.Image(view, "Frame", picture, FramePath(GaugeType::Airplane));
    SceneObject* percent = ui.Label(view, "Percent", UiKit::Centered({0, -250}, {600, 140}), "0%", 120);
    SceneObject* effect = ui.Rect(view, "Effect", UiKit::Centered({0, -390}, {900, 110}));
    ui.Label(effect, "Unlocked", UiKit::Stretch(), "UNLOCKED!", 84, ui::Gold);
    effect->SetActive(false);
    SceneObject* next =
        ui.Button(view, "NextButton", UiKit::Centered({0, -600}, {600, 170}), "NEXT", ui::Green, "", 64);
    next->SetActive(false);
    view->SetActive(false);

    auto* gauge = screen->Add<UIGauge>();
    gauge->view = view;
    gauge->baseImage = base->Get<Image>();
    gauge->gaugeImage = fill->Get<Image>();
    gauge->frameImage = frame->Get<Image>();
    gauge->text = percent->Get<Text>();
    gauge->effect = effect;
    gauge->button = next->Get<OrinButton>();
    for (std::size_t i = 0; i < GAUGE_PICTURES.size(); ++i) {
        gauge->gaugeImageList.push_back(IconPath(GAUGE_PICTURES[i]));
        gauge->frameImageList.push_back(FramePath(static_cast<GaugeType>(i)));
    }
    UiKit::Bind(next->Get<OrinButton>()->onClick, screen, "UIGauge", "OnClickButton");
}

} // namespace

void BuildEconomy(SceneKit& kit, LevelObjects& level) {
    UiKit ui(kit.GetWorld());
    level.systems.selling->Add<SellingManager>();
    BuildOfferPanel(ui, level);
    BuildGarageScreens(kit.GetWorld(), ui, level);
    BuildGaugeScreen(ui, level);
}

} // namespace Orin::Velmora::Content
