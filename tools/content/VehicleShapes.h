// The dimensions and colours of the eleven vehicles, one row each. Lengths are in metres along the car's
// length axis +X (the nose points to +X), measured from the cut: the plane where the car is split and the
// rear section recedes towards −X. Heights are above the ground the wheels stand on.
#pragma once

#include <span>

#include "game/flow/CatalogTypes.h"
#include "platform/core/Math.h"

namespace Orin::Velmora::Content {

/// How a vehicle is put together: saloons and the open roadster share the car builder; the plane, the bike
/// and the tank each have their own.
enum class BodyStyle { Saloon, Roadster, Plane, Bike, Tank };

enum class LampShape { Wide, Tall, Round };

struct VehicleShape {
    CarType type = CarType::None;
    BodyStyle style = BodyStyle::Saloon;
    Platform::Color body;
    /// Stripes, the plane's cheat line, the tank's stowage.
    Platform::Color trim;

    float front = 2.5f; // nose ahead of the cut
    float rear = 2.4f;  // tail behind the cut
    float width = 1.9f;
    float clearance = 0.3f;   // underside of the body
    float bodyHeight = 0.7f;  // underside to the belt line (bonnet, boot lid)
    float cabinHeight = 0.5f; // belt line to the roof
    float cabinFront = 0.8f;  // top of the windscreen, ahead of the cut
    float cabinRear = 1.2f;   // top of the rear window, behind the cut
    float windscreenRun = 0.8f;
    float rearWindowRun = 0.6f;
    float wheelRadius = 0.37f;
    float frontAxle = 1.5f; // ahead of the cut
    float rearAxle = 1.5f;  // behind the cut

    LampShape lamps = LampShape::Wide;
    const char* grille = "Chrome";
    float grilleWidth = 0.5f;  // share of the width
    float grilleHeight = 0.4f; // share of the body height
    const char* bumpers = "BlackPlastic";

    /// How far the rear recedes at 100 % (75 % and 50 % recede that share of it).
    float stretch = 3.0f;
    /// How high the head parts rise while the car is stretched.
    float headLift = 0.6f;
    /// The plane, the bike and the tank are drawn at their own size and scaled as a whole (the vehicle root's
    /// scale) to sit in the same camera framing as the cars; every length above is before this scale.
    float scale = 1.0f;
};

/// Every vehicle, in CarType order.
std::span<const VehicleShape> VehicleShapes();
const VehicleShape& ShapeOf(CarType type);

} // namespace Orin::Velmora::Content
