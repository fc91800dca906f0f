#include "tools/content/GarageModels.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "tools/content/MaterialBook.h"
#include "tools/content/MeshKit.h"

namespace Orin::Velmora::Content::garage_model {

using namespace Platform;
using namespace garage_ink;

namespace {

constexpr float PI = 3.14159265f;
constexpr const char* RUBBER = MaterialBook::TYRE;
constexpr const char* CHROME = MaterialBook::CHROME;
constexpr const char* PLASTIC = MaterialBook::BLACK_PLASTIC;

/// A rounded box; small bevels get one step, a chamfer, as nobody sees more on a phone.
Mesh::Data Block(const Vec3& size, float radius) {
    if (radius < 0.015f) radius = 0;
    return RoundedBox(size, Rounding::Even(radius, radius >= 0.04f ? 2 : 1));
}

/// A torus about Z through `major`, `minor` thick; `sweep` turns it only part of the way from +X towards +Y.
Mesh::Data Ring(float major, float minor, int around = 20, int sides = 8, float sweep = 2 * PI) {
    std::vector<Vec2> profile;
    for (int i = 0; i <= sides; ++i) {
        const float t = 2 * PI * static_cast<float>(i) / static_cast<float>(sides);
        profile.push_back({major + minor * std::cos(t), minor * std::sin(t)});
    }
    return Lathe(profile, around, sweep);
}

/// A turned shape standing on its axis: the profile's z becomes the height.
Mesh::Data Upright(std::span<const Vec2> profile, int segments) {
    return Compound().Add(Lathe(profile, segments), {0, 0, 0}, {-90, 0, 0}).Take(false);
}

/// A tyre about Z: rounded shoulders, a bore through the middle.
Mesh::Data Tyre(float radius, float width) {
    const float w = width * 0.5f, inner = radius * 0.6f, c = std::min(radius * 0.22f, w * 0.7f);
    std::vector<Vec2> p;
    p.push_back({inner, -w});
    for (int i = 0; i <= 3; ++i) {
        const float a = 0.5f * PI * static_cast<float>(i) / 3.0f;
        p.push_back({radius - c + c * std::sin(a), -w + c - c * std::cos(a)});
    }
    for (int i = 0; i <= 3; ++i) {
        const float a = 0.5f * PI * static_cast<float>(i) / 3.0f;
        p.push_back({radius - c + c * std::cos(a), w - c + c * std::sin(a)});
    }
    p.push_back({inner, w});
    p.push_back({inner, w});
    p.push_back({inner, -w});
    return Lathe(p, 14);
}

/// A compound with short ways to add the pieces the items are made of.
class Shape {
public:
    Shape& Box(const Vec3& size, const Vec3& at, float radius = 0.02f, const Vec3& euler = {0, 0, 0}) {
        mC.Add(Block(size, radius), at, euler);
        return *this;
    }
    Shape& Rod(const Vec3& a, const Vec3& b, float radius, int segments = 8) {
        mC.Add(Tube(a, b, radius, segments));
        return *this;
    }
    /// A rod with balls on its ends, so that rods meeting at a point join round.
    Shape& Bent(const Vec3& a, const Vec3& b, float radius) {
        Rod(a, b, radius);
        Sphere(Vec3(radius * 2.0f), a, 6);
        return Sphere(Vec3(radius * 2.0f), b, 6);
    }
    Shape& Sphere(const Vec3& size, const Vec3& at, int segments = 8) {
        mC.Add(Ball(size, segments), at);
        return *this;
    }
    Shape& Add(const Mesh::Data& part, const Vec3& at = {0, 0, 0}, const Vec3& euler = {0, 0, 0}) {
        mC.Add(part, at, euler);
        return *this;
    }
    Mesh::Data Take() { return mC.Take(false); }

private:
    Compound mC;
};

ModelPiece Piece(std::string name, std::string material, Shape& shape, const Vec3& at = {0, 0, 0},
                 const Vec3& euler = {0, 0, 0}) {
    return {std::move(name), std::move(material), shape.Take(), at, euler};
}

/// A small wheel about X on a fork, its ground contact at `at`.
void Castor(Shape& wheels, Shape& forks, const Vec3& at, float radius) {
    wheels.Add(Tyre(radius, radius * 0.7f), at + Vec3{0, radius, 0}, {0, 90, 0});
    forks.Box({radius * 1.1f, radius * 1.3f, radius * 0.5f}, at + Vec3{0, radius * 1.55f, 0}, 0.01f);
}

/// A trophy cup standing on the origin, `height` tall, with its two handles.
void Cup(Shape& s, const Vec3& at, float height) {
    const float k = height / 0.32f;
    const Vec2 profile[] = {{0, 0},          {0.09f, 0},      {0.09f, 0.03f}, {0.04f, 0.05f}, {0.025f, 0.08f},
                            {0.025f, 0.14f}, {0.06f, 0.165f}, {0.1f, 0.21f},  {0.115f, 0.3f}, {0.12f, 0.32f},
                            {0.105f, 0.32f}, {0.09f, 0.24f},  {0.0f, 0.2f}};
    std::vector<Vec2> scaled;
    for (const Vec2& p : profile) scaled.push_back(p * k);
    s.Add(Upright(scaled, 10), at);
    for (float side : {1.0f, -1.0f}) {
        const Mesh::Data handle = Ring(0.055f * k, 0.012f * k, 8, 4, PI);
        s.Add(handle, at + Vec3{side * 0.1f * k, 0.25f * k, 0}, {0, 0, side > 0 ? -90.0f : 90.0f});
    }
}

/// The word the sign spells, in tubes across the XY plane at depth `z`, centred on the origin.
Mesh::Data NeonWord(float z, float radius) {
    const float h = 0.8f, w = 0.56f, narrow = 0.3f, gap = 0.26f;
    const float total = w * 3 + narrow + gap * 3;
    const float y0 = -h * 0.5f;
    Shape s;
    const auto stroke = [&](Vec2 a, Vec2 b) { s.Bent({a.x, a.y, z}, {b.x, b.y, z}, radius); };
    float x = -total * 0.5f;
    // L
    stroke({x, y0 + h}, {x, y0});
    stroke({x, y0}, {x + w, y0});
    x += w + gap;
    // I
    stroke({x, y0 + h}, {x + narrow, y0 + h});
    stroke({x, y0}, {x + narrow, y0});
    stroke({x + narrow * 0.5f, y0}, {x + narrow * 0.5f, y0 + h});
    x += narrow + gap;
    // M
    stroke({x, y0}, {x, y0 + h});
    stroke({x, y0 + h}, {x + w * 0.5f, y0 + h * 0.35f});
    stroke({x + w * 0.5f, y0 + h * 0.35f}, {x + w, y0 + h});
    stroke({x + w, y0 + h}, {x + w, y0});
    x += w + gap;
    // O: two half rings joined by straight sides
    const float r = w * 0.5f;
    stroke({x, y0 + r}, {x, y0 + h - r});
    stroke({x + w, y0 + r}, {x + w, y0 + h - r});
    s.Add(Ring(r, radius, 14, 6, PI), {x + r, y0 + h - r, z});
    s.Add(Ring(r, radius, 14, 6, PI), {x + r, y0 + r, z}, {0, 0, 180});
    return s.Take();
}

/// A tube round a rectangle with rounded corners, in the XY plane at depth `z`.
Mesh::Data RoundedFrame(float width, float height, float corner, float z, float radius) {
    Shape s;
    const float x = width * 0.5f - corner, y = height * 0.5f - corner;
    s.Rod({-x, height * 0.5f, z}, {x, height * 0.5f, z}, radius);
    s.Rod({-x, -height * 0.5f, z}, {x, -height * 0.5f, z}, radius);
    s.Rod({width * 0.5f, -y, z}, {width * 0.5f, y, z}, radius);
    s.Rod({-width * 0.5f, -y, z}, {-width * 0.5f, y, z}, radius);
    const Vec2 corners[] = {{x, y}, {-x, y}, {-x, -y}, {x, -y}};
    for (int i = 0; i < 4; ++i)
        s.Add(Ring(corner, radius, 6, 6, 0.5f * PI), {corners[i].x, corners[i].y, z},
              {0, 0, 90.0f * static_cast<float>(i)});
    return s.Take();
}

/// A tripod of three legs from `top` down to feet `spread` out, the first towards −Z.
void Tripod(Shape& s, const Vec3& base, float top, float spread, float radius) {
    for (int i = 0; i < 3; ++i) {
        const float a = 2 * PI * static_cast<float>(i) / 3.0f - 0.5f * PI;
        s.Bent(base + Vec3{0, top, 0}, base + Vec3{spread * std::cos(a), 0.02f, spread * std::sin(a)}, radius);
    }
}

/// An open-ended spanner hanging in the YZ plane from its ring, `length` long, just in front of `x`.
void Spanner(Shape& s, const Vec3& top, float length) {
    const float r = length * 0.09f;
    s.Add(Ring(r, r * 0.3f, 12, 6), top, {0, 90, 0});
    s.Box({0.012f, length - r * 3.5f, r * 0.8f}, top + Vec3{0, -length * 0.5f, 0}, 0.004f);
    s.Add(Ring(r * 1.1f, r * 0.35f, 10, 6, PI), top + Vec3{0, -length + r * 1.2f, 0}, {0, 90, 0});
}

} // namespace

// ---- against the back wall -------------------------------------------------------------------------

Model OldCabinet() {
    Shape body, doors, knobs;
    body.Box({0.92f, 1.42f, 0.5f}, {0, 0.79f, 0}, 0.03f);
    for (float x : {-0.4f, 0.4f})
        for (float z : {-0.2f, 0.2f}) body.Box({0.06f, 0.08f, 0.06f}, {x, 0.04f, z}, 0.01f);
    // Two doors, the left one hanging open a little on its hinge.
    doors.Box({0.43f, 1.32f, 0.03f}, {0.225f, 0.79f, -0.265f}, 0.01f);
    doors.Box({0.43f, 1.32f, 0.03f}, {-0.445f + 0.215f * std::cos(0.35f), 0.79f, -0.265f - 0.215f * std::sin(0.35f)},
              0.01f, {0, 20, 0});
    for (float y : {1.25f, 1.2f, 1.15f}) doors.Box({0.3f, 0.018f, 0.01f}, {0.225f, y, -0.285f}, 0.0f);
    knobs.Box({0.03f, 0.14f, 0.03f}, {0.06f, 0.8f, -0.295f}, 0.01f);
    return {Piece("OldCabinet", OLD_METAL, body), Piece("CabinetDoors", METAL, doors),
            Piece("CabinetHandle", PLASTIC, knobs)};
}

Model ToolChest() {
    Shape frame, drawers, handles, wheels, forks, mat;
    const float wheel = 0.075f, bottom = 0.17f;
    // The rolling cabinet and the chest stacked on it, a lip between them.
    frame.Box({1.72f, 1.0f, 0.72f}, {0, bottom + 0.5f, 0}, 0.04f);
    frame.Box({1.6f, 0.44f, 0.62f}, {0, bottom + 1.24f, 0.02f}, 0.05f);
    frame.Box({1.76f, 0.03f, 0.76f}, {0, bottom + 1.01f, 0}, 0.01f);
    // Side grip.
    handles.Bent({0.9f, bottom + 0.85f, -0.22f}, {0.98f, bottom + 0.85f, -0.22f}, 0.018f);
    handles.Bent({0.9f, bottom + 0.85f, 0.22f}, {0.98f, bottom + 0.85f, 0.22f}, 0.018f);
    handles.Rod({0.98f, bottom + 0.85f, -0.22f}, {0.98f, bottom + 0.85f, 0.22f}, 0.018f);
    // Drawers: deep ones low, shallow ones in the chest.
    const auto drawerRow = [&](float y, float height, float width, float z) {
        drawers.Box({width, height, 0.03f}, {0, y, z}, 0.012f);
        handles.Rod({-width * 0.4f, y + height * 0.28f, z - 0.035f}, {width * 0.4f, y + height * 0.28f, z - 0.035f},
                    0.012f);
    };
    float y = bottom + 0.04f;
    for (float height : {0.28f, 0.2f, 0.16f, 0.12f, 0.12f}) {
        drawerRow(y + height * 0.5f, height - 0.025f, 1.56f, -0.37f);
        y += height;
    }
    y = bottom + 1.05f;
    for (float height : {0.1f, 0.1f, 0.1f}) {
        drawerRow(y + height * 0.5f, height - 0.02f, 1.44f, -0.3f);
        y += height;
    }
    mat.Box({1.5f, 0.015f, 0.54f}, {0, bottom + 1.465f, 0.02f}, 0.0f);
    for (float x : {-0.74f, 0.74f})
        for (float z : {-0.26f, 0.26f}) Castor(wheels, forks, {x, 0, z}, wheel);
    return {Piece("Chest", TOOL_CHEST_DARK, frame), Piece("Drawers", TOOL_CHEST, drawers),
            Piece("Handles", CHROME, handles),      Piece("Castors", RUBBER, wheels),
            Piece("CastorForks", METAL, forks),     Piece("TopMat", PLASTIC, mat)};
}

Model TyrePile() {
    Shape tyres;
    const Mesh::Data tyre = Tyre(0.36f, 0.24f);
    tyres.Add(tyre, {0, 0.12f, 0}, {90, 0, 0});
    tyres.Add(tyre, {0.05f, 0.36f, -0.03f}, {90, 0, 0});
    tyres.Add(tyre, {-0.04f, 0.6f, 0.02f}, {84, 10, 0});
    // One more leaning against the pile.
    tyres.Add(tyre, {0.52f, 0.35f, -0.05f}, {0, 90, 14});
    // The leaning one still on its old steel wheel.
    Shape rim;
    const Vec2 dish[] = {{0.22f, -0.1f}, {0.22f, 0.08f}, {0.22f, 0.08f}, {0.08f, 0.04f}, {0.06f, 0.06f}, {0, 0.06f}};
    rim.Add(Lathe(dish, 14), {0.52f, 0.35f, -0.05f}, {0, 90, 14});
    return {Piece("TyreStack", RUBBER, tyres), Piece("OldRim", OLD_METAL, rim)};
}

Model TyreRack() {
    Shape frame, decks, tyres;
    const float width = 3.0f, depth = 0.6f;
    for (float x : {-width * 0.5f, width * 0.5f})
        for (float z : {-depth * 0.5f, depth * 0.5f}) frame.Box({0.06f, 2.1f, 0.06f}, {x, 1.05f, z}, 0.01f);
    for (float y : {0.12f, 1.12f, 2.06f}) {
        frame.Box({width + 0.06f, 0.05f, 0.05f}, {0, y, -depth * 0.5f}, 0.01f);
        frame.Box({width + 0.06f, 0.05f, 0.05f}, {0, y, depth * 0.5f}, 0.01f);
        decks.Box({width, 0.025f, depth}, {0, y + 0.03f, 0}, 0.0f);
    }
    // Shop display: sidewalls to the front, big tyres below, smaller ones above.
    const Mesh::Data big = Tyre(0.34f, 0.25f), small = Tyre(0.28f, 0.21f);
    for (int i = 0; i < 4; ++i) tyres.Add(big, {-1.095f + 0.73f * static_cast<float>(i), 0.15f + 0.34f, -0.05f});
    for (int i = 0; i < 5; ++i) tyres.Add(small, {-1.2f + 0.6f * static_cast<float>(i), 1.15f + 0.28f, -0.05f});
    return {Piece("Shelf", METAL, frame), Piece("Decks", OLD_METAL, decks), Piece("Tyres", RUBBER, tyres)};
}

Model WoodenSign(float height) {
    Shape planks, screws, word;
    for (int i = 0; i < 3; ++i)
        planks.Box({4.2f, 0.38f, 0.06f}, {0, -0.4f + 0.4f * static_cast<float>(i), -0.03f}, 0.015f,
                   {0, 0, i == 1 ? 0.6f : -0.4f});
    for (float x : {-1.95f, 1.95f})
        for (float y : {-0.4f, 0.0f, 0.4f}) screws.Sphere({0.05f, 0.05f, 0.03f}, {x, y, -0.065f}, 6);
    // The word in bare glass, never lit.
    word.Add(NeonWord(-0.1f, 0.03f));
    return {Piece("Board", WOOD, planks, {0, height, 0}), Piece("Screws", METAL, screws, {0, height, 0}),
            Piece("DeadTubes", NEON_OFF, word, {0, height, 0})};
}

Model NeonSign(float height) {
    Shape board, stands, word, frame;
    board.Box({4.5f, 1.4f, 0.08f}, {0, 0, -0.12f}, 0.06f);
    for (float x : {-2.0f, 2.0f})
        for (float y : {-0.55f, 0.55f}) stands.Rod({x, y, 0}, {x, y, -0.09f}, 0.03f);
    for (float x : {-1.6f, -0.5f, 0.5f, 1.6f}) stands.Rod({x, -0.5f, -0.165f}, {x, -0.5f, -0.2f}, 0.015f, 6);
    word.Add(NeonWord(-0.2f, 0.04f));
    frame.Add(RoundedFrame(4.15f, 1.15f, 0.14f, -0.19f, 0.03f));
    return {Piece("SignBoard", PLASTIC, board, {0, height, 0}), Piece("Standoffs", CHROME, stands, {0, height, 0}),
            Piece("NeonWord", NEON_PINK, word, {0, height, 0}), Piece("NeonFrame", NEON_CYAN, frame, {0, height, 0})};
}

Model TrophyCrate() {
    Shape slats, cup;
    const float w = 0.8f, h = 0.56f, d = 0.6f;
    // Corner posts and slats with gaps, as a crate is nailed together.
    for (float x : {-w * 0.5f + 0.03f, w * 0.5f - 0.03f})
        for (float z : {-d * 0.5f + 0.03f, d * 0.5f - 0.03f}) slats.Box({0.06f, h, 0.06f}, {x, h * 0.5f, z}, 0.008f);
    for (int i = 0; i < 3; ++i) {
        const float y = 0.1f + 0.18f * static_cast<float>(i);
        slats.Box({w, 0.13f, 0.025f}, {0, y, -d * 0.5f - 0.0125f}, 0.006f);
        slats.Box({w, 0.13f, 0.025f}, {0, y, d * 0.5f + 0.0125f}, 0.006f);
        slats.Box({0.025f, 0.13f, d}, {-w * 0.5f - 0.0125f, y, 0}, 0.006f);
        slats.Box({0.025f, 0.13f, d}, {w * 0.5f + 0.0125f, y, 0}, 0.006f);
    }
    slats.Box({w + 0.05f, 0.03f, d + 0.05f}, {0, h + 0.015f, 0}, 0.008f, {0, 3, 0});
    // One small tarnished cup on the lid: the collection so far.
    Cup(cup, {0.12f, h + 0.03f, -0.05f}, 0.24f);
    return {Piece("Crate", WOOD, slats), Piece("FirstCup", BRONZE, cup)};
}

Model TrophyCabinet() {
    Shape wood, back, backing, shelves, cups, light;
    const float w = 1.6f, h = 2.0f, d = 0.5f, t = 0.05f;
    wood.Box({w, 0.12f, d}, {0, 0.06f, 0}, 0.02f);                          // plinth
    wood.Box({w + 0.06f, 0.08f, d + 0.04f}, {0, h - 0.04f, -0.01f}, 0.03f); // crown
    wood.Box({t, h - 0.12f, d}, {-w * 0.5f + t * 0.5f, h * 0.5f + 0.02f, 0}, 0.015f);
    wood.Box({t, h - 0.12f, d}, {w * 0.5f - t * 0.5f, h * 0.5f + 0.02f, 0}, 0.015f);
    back.Box({w - 2 * t, h - 0.2f, 0.03f}, {0, h * 0.5f + 0.02f, d * 0.5f - 0.02f}, 0.0f);
    // Plain black behind: the spray view looks through the back wall at the cabinet's back.
    backing.Box({w, h, 0.02f}, {0, h * 0.5f, d * 0.5f + 0.01f}, 0.0f);
    const float shelfY[] = {0.12f, 0.72f, 1.3f};
    for (float y : shelfY) shelves.Box({w - 2 * t, 0.03f, d - 0.04f}, {0, y + 0.015f, 0}, 0.005f);
    light.Box({w - 0.2f, 0.02f, 0.04f}, {0, h - 0.1f, -0.15f}, 0.0f);
    // The big cup on top, a row of smaller ones beneath.
    Cup(cups, {0, shelfY[2] + 0.03f, 0}, 0.5f);
    Cup(cups, {-0.46f, shelfY[2] + 0.03f, 0.02f}, 0.3f);
    Cup(cups, {0.46f, shelfY[2] + 0.03f, 0.02f}, 0.3f);
    for (float x : {-0.5f, -0.17f, 0.17f, 0.5f}) Cup(cups, {x, shelfY[1] + 0.03f, 0}, 0.26f + 0.05f * std::fabs(x));
    // A star on a column and two plaques on the lowest shelf.
    cups.Box({0.1f, 0.3f, 0.1f}, {-0.3f, shelfY[0] + 0.18f, 0}, 0.02f);
    cups.Add(Ring(0.08f, 0.025f, 5, 6), {-0.3f, shelfY[0] + 0.42f, 0});
    cups.Box({0.34f, 0.24f, 0.03f}, {0.28f, shelfY[0] + 0.15f, 0.15f}, 0.01f, {-12, 0, 0});
    return {Piece("Cabinet", DARK_WOOD, wood),    Piece("Lining", VELVET, back),
            Piece("Shelves", METAL, shelves),     Piece("Cups", TROPHY_GOLD, cups),
            Piece("CaseLight", LAMP_GLOW, light), Piece("CabinetBack", PLASTIC, backing)};
}

// ---- standing free ---------------------------------------------------------------------------------

Model FloorJack() {
    Shape marks, body, wheels, forks, handle, stands;
    // The bay painted on the floor where a lift will go.
    const float mw = 3.2f, md = 3.6f, line = 0.1f;
    marks.Box({mw, 0.01f, line}, {0, 0.005f, -md * 0.5f}, 0.0f);
    marks.Box({mw, 0.01f, line}, {0, 0.005f, md * 0.5f}, 0.0f);
    marks.Box({line, 0.01f, md}, {-mw * 0.5f, 0.005f, 0}, 0.0f);
    marks.Box({line, 0.01f, md}, {mw * 0.5f, 0.005f, 0}, 0.0f);
    // A trolley jack: a low body on castors, its arm and saddle, the long handle.
    body.Box({0.34f, 0.16f, 0.8f}, {0.2f, 0.14f, 0.1f}, 0.03f);
    body.Box({0.12f, 0.06f, 0.5f}, {0.2f, 0.26f, -0.12f}, 0.02f, {-12, 0, 0});
    for (float x : {0.04f, 0.36f}) {
        Castor(wheels, forks, {x, 0, 0.42f}, 0.06f);
        Castor(wheels, forks, {x, 0, -0.24f}, 0.05f);
    }
    handle.Add(Tube({0, 0, 0}, {0, 0.03f, 0}, 0.09f, 12), {0.2f, 0.31f, -0.38f});
    handle.Bent({0.2f, 0.2f, 0.48f}, {0.2f, 1.05f, 1.1f}, 0.022f);
    handle.Bent({0.08f, 1.05f, 1.1f}, {0.32f, 1.05f, 1.1f}, 0.025f);
    // Two axle stands waiting beside it.
    for (float x : {-0.6f, -1.0f}) {
        Tripod(stands, {x, 0, -0.3f}, 0.35f, 0.2f, 0.02f);
        stands.Rod({x, 0.3f, -0.3f}, {x, 0.6f, -0.3f}, 0.03f);
        stands.Box({0.12f, 0.03f, 0.06f}, {x, 0.61f, -0.3f}, 0.005f);
    }
    return {Piece("FloorMark", LIFT_YELLOW, marks), Piece("Jack", TOOL_CHEST, body),
            Piece("JackWheels", RUBBER, wheels),    Piece("JackForks", METAL, forks),
            Piece("JackHandle", CHROME, handle),    Piece("AxleStands", METAL, stands)};
}

Model CarLift() {
    Shape posts, arms, pads, rams, box, plate;
    const float x = 1.55f, tall = 2.8f;
    for (float side : {-1.0f, 1.0f}) {
        posts.Box({0.34f, tall, 0.38f}, {side * x, tall * 0.5f + 0.03f, 0}, 0.04f);
        posts.Box({0.62f, 0.04f, 0.7f}, {side * x, 0.02f, 0}, 0.01f);
        // The carriage on the post's inner face, two swing arms reaching under the car.
        posts.Box({0.24f, 0.5f, 0.46f}, {side * (x - 0.28f), 0.5f, 0}, 0.03f);
        for (float z : {-1.0f, 1.0f}) {
            const Vec3 from{side * (x - 0.3f), 0.34f, z * 0.14f};
            const Vec3 to{side * (x - 0.75f), 0.34f, z * 1.15f};
            arms.Bent(from, to, 0.055f);
            pads.Add(Tube({0, 0, 0}, {0, 0.06f, 0}, 0.12f, 12), to + Vec3{0, 0.05f, 0});
        }
    }
    // No beam overhead (the garage camera looks past the lift): the hoses cross under a plate on the floor.
    plate.Box({2 * x - 0.3f, 0.05f, 0.5f}, {0, 0.025f, 0}, 0.02f);
    rams.Rod({-x - 0.24f, 0.1f, 0.1f}, {-x - 0.24f, 2.1f, 0.1f}, 0.05f, 12);
    rams.Rod({-x - 0.24f, 2.1f, 0.1f}, {-x - 0.24f, 2.4f, 0.1f}, 0.03f, 10);
    for (float side : {-1.0f, 1.0f}) posts.Box({0.4f, 0.12f, 0.44f}, {side * x, tall + 0.09f, 0}, 0.04f);
    box.Box({0.18f, 0.3f, 0.12f}, {x + 0.26f, 1.25f, -0.1f}, 0.02f);
    return {Piece("LiftPosts", LIFT_YELLOW, posts), Piece("LiftArms", METAL, arms),
            Piece("LiftPads", RUBBER, pads),        Piece("LiftRam", CHROME, rams),
            Piece("LiftControls", PLASTIC, box),    Piece("HosePlate", METAL, plate)};
}

Model StudioSpotlights() {
    Shape stands, cans, lenses;
    struct Lamp {
        Vec3 base;
        float height;
        float yaw;
    };
    // The tall one on the price's spot; a smaller one beside it. Both turned towards the stage.
    const Lamp lamps[] = {{{0, 0, 0}, SPOTLIGHT_HEAD.y, 50}, {{0.8f, 0, -0.65f}, 2.3f, 62}};
    for (const Lamp& l : lamps) {
        Tripod(stands, l.base, 0.75f, 0.55f, 0.022f);
        stands.Rod(l.base + Vec3{0, 0.5f, 0}, l.base + Vec3{0, l.height - 0.22f, 0}, 0.025f);
        // The yoke holding the lamp from below, and the lamp itself, tilted down a little.
        const Vec3 head = l.base + Vec3{0, l.height, 0};
        stands.Add(Ring(0.26f, 0.018f, 12, 6, PI), head, {0, l.yaw - 90, 180});
        const Vec2 can[] = {{0, -0.22f},  {0.16f, -0.22f}, {0.2f, -0.15f}, {0.2f, 0.2f},
                            {0.2f, 0.2f}, {0.22f, 0.2f},   {0.22f, 0.24f}, {0.19f, 0.24f}};
        const Vec3 turn{18, l.yaw, 0};
        cans.Add(Lathe(can, 16), head, turn);
        // Barn doors round the lens.
        for (int i = 0; i < 4; ++i) {
            const float a = 90.0f * static_cast<float>(i);
            Compound door;
            door.Add(Block({0.3f, 0.012f, 0.14f}, 0.0f), {0, 0.23f, 0.3f}, {-30, 0, 0});
            cans.Add(Compound().Add(door.Take(false), {0, 0, 0}, {0, 0, a}).Take(false), head, turn);
        }
        lenses.Add(Tube({0, 0, 0.2f}, {0, 0, 0.235f}, 0.185f, 16), head, turn);
    }
    return {Piece("Stand", METAL, stands), Piece("LampCans", PLASTIC, cans), Piece("Lenses", LAMP_GLOW, lenses)};
}

Model WorkLamp() {
    // A bare caged work light clamped to a cheap stand, its cable trailing on the floor.
    Shape stand, cage, bulb, cable;
    const float top = 2.0f;
    Tripod(stand, {0, 0, 0}, 0.4f, 0.32f, 0.015f);
    stand.Rod({0, 0.3f, 0}, {0, top, 0}, 0.018f);
    stand.Box({0.06f, 0.08f, 0.06f}, {0, top, 0}, 0.015f);
    const Vec3 head{0.08f, top + 0.04f, 0};
    for (float y : {-0.06f, 0.04f}) cage.Add(Ring(0.085f, 0.006f, 12, 4), head + Vec3{0, y, 0}, {90, 0, 0});
    for (int i = 0; i < 4; ++i) {
        const float a = PI * 0.5f * static_cast<float>(i);
        cage.Rod(head + Vec3{0.085f * std::cos(a), -0.1f, 0.085f * std::sin(a)},
                 head + Vec3{0.085f * std::cos(a), 0.1f, 0.085f * std::sin(a)}, 0.006f, 4);
    }
    bulb.Sphere({0.1f, 0.14f, 0.1f}, head, 10);
    cable.Rod(head + Vec3{0, -0.1f, 0}, {0.05f, 0.3f, 0}, 0.01f, 4);
    cable.Rod({0.05f, 0.3f, 0}, {0.3f, 0.01f, 0.1f}, 0.01f, 4);
    cable.Add(Ring(0.16f, 0.012f, 16, 4), {0.42f, 0.012f, 0.12f}, {90, 0, 0});
    return {Piece("WorkLamp", METAL, stand), Piece("LampCage", CHROME, cage), Piece("Bulb", LAMP_GLOW, bulb),
            Piece("Cable", PLASTIC, cable)};
}

Model HosePile() {
    Shape hose, pump, handle;
    for (int i = 0; i < 3; ++i)
        hose.Add(Ring(0.22f - 0.015f * static_cast<float>(i), 0.02f, 18, 6),
                 {0.02f * static_cast<float>(i), 0.02f + 0.038f * static_cast<float>(i), 0}, {90, 0, 0});
    // A foot pump beside it: the barrel on a foot, the T handle on top.
    pump.Box({0.22f, 0.03f, 0.1f}, {0.45f, 0.015f, 0}, 0.01f);
    pump.Rod({0.45f, 0.03f, 0}, {0.45f, 0.5f, 0}, 0.04f, 12);
    handle.Rod({0.45f, 0.5f, 0}, {0.45f, 0.6f, 0}, 0.01f, 6);
    handle.Bent({0.35f, 0.61f, 0}, {0.55f, 0.61f, 0}, 0.018f);
    return {Piece("Hose", PLASTIC, hose), Piece("FootPump", TOOL_CHEST, pump), Piece("PumpHandle", METAL, handle)};
}

Model Compressor() {
    Shape tank, motor, wheels, forks, chrome, hose, gauge;
    // A tank lying along X with domed ends.
    std::vector<Vec2> profile;
    const float r = 0.3f, half = 0.6f;
    for (int i = 0; i <= 5; ++i) {
        const float a = 0.5f * PI * static_cast<float>(i) / 5.0f;
        profile.push_back({r * std::sin(a), -half - r * 0.45f * std::cos(a)});
    }
    for (int i = 0; i <= 5; ++i) {
        const float a = 0.5f * PI * static_cast<float>(i) / 5.0f;
        profile.push_back({r * std::cos(a), half + r * 0.45f * std::sin(a)});
    }
    tank.Add(Lathe(profile, 20), {0, 0.45f, 0}, {0, 90, 0});
    tank.Box({0.06f, 0.16f, 0.3f}, {-0.42f, 0.12f, 0}, 0.01f); // the foot
    // Motor and pump on a plate on top, behind a belt guard.
    motor.Box({0.7f, 0.03f, 0.34f}, {0.05f, 0.765f, 0}, 0.005f);
    motor.Rod({-0.25f, 0.9f, 0.04f}, {0.12f, 0.9f, 0.04f}, 0.12f, 14);
    motor.Box({0.5f, 0.26f, 0.04f}, {0.0f, 0.9f, -0.15f}, 0.02f);
    for (int i = 0; i < 4; ++i)
        motor.Box({0.16f, 0.015f, 0.16f}, {0.3f, 0.83f + 0.045f * static_cast<float>(i), 0.05f}, 0.004f);
    for (float z : {-0.32f, 0.32f}) Castor(wheels, forks, {0.55f, 0, z}, 0.13f);
    chrome.Bent({0.62f, 0.7f, -0.2f}, {0.75f, 1.05f, -0.2f}, 0.02f);
    chrome.Bent({0.62f, 0.7f, 0.2f}, {0.75f, 1.05f, 0.2f}, 0.02f);
    chrome.Rod({0.75f, 1.05f, -0.2f}, {0.75f, 1.05f, 0.2f}, 0.02f);
    gauge.Add(Tube({0, 0, 0}, {0, 0, -0.02f}, 0.06f, 14), {-0.35f, 0.9f, -0.2f});
    chrome.Add(Ring(0.06f, 0.01f, 14, 4), {-0.35f, 0.9f, -0.22f});
    chrome.Rod({-0.35f, 0.76f, -0.17f}, {-0.35f, 0.84f, -0.19f}, 0.012f, 6);
    // The hose coiled on the handle.
    hose.Add(Ring(0.17f, 0.018f, 16, 6), {0.8f, 0.88f, 0}, {0, 90, 0});
    hose.Add(Ring(0.15f, 0.018f, 16, 6), {0.83f, 0.9f, 0}, {0, 90, 0});
    return {Piece("Tank", TOOL_CHEST, tank),       Piece("Motor", METAL, motor),      Piece("Wheels", RUBBER, wheels),
            Piece("WheelForks", METAL, forks),     Piece("Fittings", CHROME, chrome), Piece("AirHose", PLASTIC, hose),
            Piece("GaugeFace", OLD_PLASTIC, gauge)};
}

// ---- against the side wall -------------------------------------------------------------------------

Model PlasticChair() {
    Shape shell, legs;
    shell.Box({0.46f, 0.045f, 0.46f}, {0.02f, 0.45f, 0}, 0.02f);
    shell.Box({0.045f, 0.4f, 0.44f}, {-0.22f, 0.72f, 0}, 0.02f, {0, 0, -8});
    for (float x : {-0.18f, 0.2f})
        for (float z : {-0.19f, 0.19f})
            legs.Rod({x, 0.43f, z}, {x + (x > 0 ? 0.04f : -0.04f), 0, z + (z > 0 ? 0.03f : -0.03f)}, 0.015f, 6);
    return {Piece("Chair", OLD_PLASTIC, shell), Piece("ChairLegs", METAL, legs)};
}

Model Sofa() {
    Shape frame, cushions, feet, table, shade;
    const float length = 2.3f;
    frame.Box({0.9f, 0.28f, length}, {0.0f, 0.24f, 0}, 0.06f);
    frame.Box({0.22f, 0.8f, length}, {-0.36f, 0.5f, 0}, 0.08f);
    for (float z : {-1.0f, 1.0f}) frame.Box({0.92f, 0.56f, 0.22f}, {0.0f, 0.38f, z * (length * 0.5f + 0.09f)}, 0.09f);
    for (int i = -1; i <= 1; ++i) {
        const float z = 0.74f * static_cast<float>(i);
        cushions.Box({0.7f, 0.17f, 0.72f}, {0.08f, 0.46f, z}, 0.07f);
        cushions.Box({0.2f, 0.5f, 0.7f}, {-0.18f, 0.78f, z}, 0.08f, {0, 0, -10});
    }
    for (float x : {-0.38f, 0.38f})
        for (float z : {-1.2f, 1.2f}) feet.Box({0.06f, 0.1f, 0.06f}, {x, 0.05f, z}, 0.01f);
    // A side table with a lamp past the far arm.
    const float tz = length * 0.5f + 0.55f;
    table.Add(Tube({0, 0, 0}, {0, 0.03f, 0}, 0.25f, 16), {0.0f, 0.55f, tz});
    table.Rod({0, 0.02f, tz}, {0, 0.55f, tz}, 0.03f);
    table.Add(Tube({0, 0, 0}, {0, 0.02f, 0}, 0.16f, 14), {0, 0, tz});
    table.Rod({0, 0.58f, tz}, {0, 0.85f, tz}, 0.012f);
    const Vec2 lampShade[] = {{0.1f, 0}, {0.14f, 0}, {0.14f, 0}, {0.09f, 0.18f}, {0.09f, 0.18f}, {0.06f, 0.18f}};
    shade.Add(Upright(lampShade, 14), {0, 0.8f, tz});
    return {Piece("SofaSeat", SOFA, frame), Piece("Cushions", SOFA_CUSHION, cushions), Piece("SofaFeet", WOOD, feet),
            Piece("SideTable", DARK_WOOD, table), Piece("TableLamp", LAMP_GLOW, shade)};
}

Model NailBatten() {
    Shape batten, nails, spanner, rope;
    batten.Box({0.03f, 0.12f, 1.1f}, {0.015f, 1.72f, 0}, 0.01f);
    for (float z : {-0.4f, 0.0f, 0.4f}) nails.Rod({0.03f, 1.72f, z}, {0.09f, 1.74f, z}, 0.008f, 5);
    Spanner(spanner, {0.08f, 1.68f, -0.4f}, 0.32f);
    rope.Add(Ring(0.14f, 0.015f, 14, 5), {0.07f, 1.6f, 0.4f}, {0, 90, 0});
    rope.Add(Ring(0.13f, 0.015f, 14, 5), {0.08f, 1.6f, 0.42f}, {0, 90, 0});
    return {Piece("Hook", WOOD, batten), Piece("Nails", METAL, nails), Piece("OldSpanner", OLD_METAL, spanner),
            Piece("Rope", LIFT_YELLOW, rope)};
}

Model Pegboard() {
    Shape board, frame, holes, chrome, red, wood, steel, cans;
    const float h = 1.6f, w = 2.6f, y = 1.9f;
    board.Box({0.04f, h, w}, {0.02f, y, 0}, 0.0f);
    frame.Box({0.06f, 0.06f, w + 0.06f}, {0.03f, y + h * 0.5f, 0}, 0.01f);
    frame.Box({0.06f, 0.06f, w + 0.06f}, {0.03f, y - h * 0.5f, 0}, 0.01f);
    frame.Box({0.06f, h, 0.06f}, {0.03f, y, w * 0.5f}, 0.01f);
    frame.Box({0.06f, h, 0.06f}, {0.03f, y, -w * 0.5f}, 0.01f);
    // The holes: dark squares a little in front of the board's face.
    for (int j = 0; j < 9; ++j)
        for (int i = 0; i < 15; ++i)
            holes.Box({0.002f, 0.022f, 0.022f},
                      {0.041f, y - 0.64f + 0.16f * static_cast<float>(j), -1.12f + 0.16f * static_cast<float>(i)},
                      0.0f);
    // Spanners by size, a hammer, a saw, screwdrivers, each on its peg; a shelf of paint tins on top.
    const float face = 0.07f;
    for (int i = 0; i < 4; ++i) {
        const float z = -1.05f + 0.17f * static_cast<float>(i), length = 0.5f - 0.06f * static_cast<float>(i);
        chrome.Rod({0.04f, y + 0.42f, z}, {0.1f, y + 0.44f, z}, 0.008f, 5);
        Spanner(chrome, {face, y + 0.38f, z}, length);
    }
    wood.Rod({face, y + 0.3f, -0.22f}, {face, y - 0.25f, -0.22f}, 0.025f, 8);
    steel.Box({0.05f, 0.08f, 0.24f}, {face, y + 0.32f, -0.22f}, 0.015f);
    chrome.Rod({0.04f, y + 0.22f, -0.32f}, {0.1f, y + 0.24f, -0.32f}, 0.008f, 5);
    chrome.Rod({0.04f, y + 0.22f, -0.12f}, {0.1f, y + 0.24f, -0.12f}, 0.008f, 5);
    steel.Box({0.008f, 0.22f, 0.55f}, {face - 0.01f, y - 0.2f, 0.28f}, 0.0f, {-4, 0, 0});
    wood.Box({0.04f, 0.2f, 0.16f}, {face - 0.01f, y - 0.17f, 0.02f}, 0.03f);
    for (int i = 0; i < 4; ++i) {
        const float z = 0.7f + 0.14f * static_cast<float>(i), length = 0.3f - 0.03f * static_cast<float>(i);
        red.Rod({face, y + 0.36f, z}, {face, y + 0.36f - 0.12f, z}, 0.025f, 8);
        chrome.Rod({face, y + 0.24f, z}, {face, y + 0.24f - length, z}, 0.007f, 5);
    }
    chrome.Box({0.16f, 0.02f, 0.9f}, {0.1f, y + 0.62f, 0.85f}, 0.005f);
    for (int i = 0; i < 3; ++i) {
        const float z = 0.55f + 0.28f * static_cast<float>(i), r = 0.08f - 0.01f * static_cast<float>(i);
        cans.Rod({0.11f, y + 0.63f, z}, {0.11f, y + 0.63f + 0.16f - 0.02f * static_cast<float>(i), z}, r, 12);
    }
    return {Piece("Board", PEGBOARD, board),   Piece("BoardFrame", WOOD, frame),     Piece("Holes", PLASTIC, holes),
            Piece("Spanners", CHROME, chrome), Piece("Handles", TOOL_CHEST, red),    Piece("WoodHandles", WOOD, wood),
            Piece("Hammers", METAL, steel),    Piece("PaintTins", LIFT_YELLOW, cans)};
}

} // namespace Orin::Velmora::Content::garage_model
