// A contract by which a provider component hands itself to the controller components below it.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace Orin::ProviderInterfaces {

class IProvider {
public:
    virtual ~IProvider() = default;
};

template <class T>
class IController {
public:
    virtual ~IController() = default;
    virtual T* GetProvider() const = 0;
    virtual void SetProvider(T* provider) = 0;
};

} // namespace Orin::ProviderInterfaces

namespace Orin {

class ComponentProvider : public Platform::Behaviour, public ProviderInterfaces::IProvider {
    VELMORA_BASE(ComponentProvider, Platform::Behaviour)
};

template <class T>
class ComponentController : public Platform::Behaviour, public ProviderInterfaces::IController<T> {
    VELMORA_BASE(ComponentController, Platform::Behaviour)

public:
    T* GetProvider() const final { return mProvider.Get(); }
    /// Every assignment runs the hook, also when the same provider is assigned again.
    void SetProvider(T* provider) final {
        mProvider = provider;
        OnProviderAwake(GetProvider());
    }

protected:
    virtual void OnProviderAwake(T* provider) = 0;

private:
    Platform::Handle<T> mProvider;
};

namespace EX_Provider {

/// Assigns `self` to every controller of T on its object and below (inactive ones too when asked).
template <class T>
void SetChildrenProvider(T& self, bool includeInactice) {
    std::vector<ProviderInterfaces::IController<T>*> controllers;
    self.Owner().template GetAllInChildren<ProviderInterfaces::IController<T>>(controllers, includeInactice);
    for (auto* controller : controllers) controller->SetProvider(&self);
}

template <class T>
void OnCreate_SetProviderToChildren(T& self, bool includeInactice) {
    SetChildrenProvider(self, includeInactice);
}

} // namespace EX_Provider

} // namespace Orin
