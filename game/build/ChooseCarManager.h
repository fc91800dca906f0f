// The first phase of a level: the selector shows one button per vehicle with its price; the player picks
// (and buys) a vehicle, which is shown ready to be cut before control goes back to the level flow.
#pragma once

#include <cstdint>
#include <functional>

#include "game/flow/CatalogTypes.h"
#include "kit/SceneSingleton.h"
#include "platform/core/Routine.h"

namespace Orin::Velmora {

class CarList;

class ChooseCarManager : public Orin::SceneSingleton<ChooseCarManager> {
    VELMORA_COMPONENT(ChooseCarManager, Orin::SceneSingleton<ChooseCarManager>)
public:
    /// Selector position → vehicle and parts-icon number.
    struct LayoutRow {
        std::int32_t pos;
        CarType type;
        std::int32_t sprite;
    };
    static constexpr LayoutRow LAYOUT[] = {
        {0, CarType::Cadillac_Escalade, 8}, {1, CarType::Aurus_Senat, 9}, {2, CarType::Mercedes_GLA, 13},
        {3, CarType::Plane_Cessna, 23},     {4, CarType::Audi, 15},       {5, CarType::Shelby_Cobra, 22},
        {6, CarType::Police_Buick, 26},     {7, CarType::Abrams_M1, 25},  {8, CarType::Hummer_H3, 14},
        {9, CarType::Bike_Choper, 24},
    };

    void Fields(Platform::FieldVisitor& v) override;
    void OnStart() override;

    void Initialize(std::function<void()> ended_callback);
    void UpdateButtons();

    /// True while a chosen vehicle's unlock routine waits (read by tests and the bot).
    bool IsUnlocking() const { return CompleteUnlockAnimation; }

protected:
    void OnSingletonAwake() override {}

private:
    std::int32_t GetUnlockCarPrice(CarType carType) const;
    void SetupButton(std::int32_t pos, CarType type, std::int32_t sprite);
    void OnClickCarCallback(CarType carType, std::int32_t pos);
    Platform::Routine UnlockAndSetChosenCar(CarType carType, std::int32_t price, float seconds);

    Platform::Handle<CarList> carFolder;
    std::function<void()> mEnded_Callback;
    bool CompleteUnlockAnimation = false;
};

} // namespace Orin::Velmora
