// A list of UI statuses of which at most one is current: activating one deactivates the current one first.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "kit/UIStatus.h"
#include "platform/core/Component.h"

namespace Orin {

class AutoUIStatus : public Platform::Behaviour {
    VELMORA_COMPONENT(AutoUIStatus, Platform::Behaviour)
public:
    bool activateAtStart = false;
    std::vector<UIStatus> statusList{UIStatus("Default")};

    void Fields(Platform::FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("activateAtStart", activateAtStart);
        v("statusList", statusList);
    }

    /// An index outside the list is logged and changes nothing.
    void ActivateStatus(std::int32_t id);
    /// The first status of that name; a name no status has does nothing.
    void ActivateStatus(std::string_view name);
    /// Deactivates the current status (it stays the current one) and then status `id`.
    void DeActivateStatus(std::int32_t id);
    void DeActivateStatus(std::string_view name);

    /// -1 before any status was activated.
    std::int32_t CurrentStatus() const { return _currentStatus; }

    void OnStart() override;

private:
    bool Known(std::int32_t id, const char* operation) const;
    std::int32_t IndexOf(std::string_view name) const;
    void DeactivateCurrent();

    std::int32_t _currentStatus = -1;
};

} // namespace Orin
