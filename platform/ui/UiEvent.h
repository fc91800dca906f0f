// An event of a HUD element (a click, a slider's new value). It keeps two kinds of listeners apart:
// calls bound in scene data (copied when the object is cloned) and listeners added by code at run time
// (not copied). RemoveAllListeners removes only the run-time ones, so screens can reset their callbacks
// without losing the handlers the scene wired.
//
//     button.onClick.AddListener([this] { Buy(); });
//     slider.onValueChanged.AddListener([this](float v) { SetSmoothness(v); });
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/ui/UiCall.h"

namespace Platform {

using UiListenerId = std::uint64_t;

template <class... Args>
class UiEvent {
    static_assert(sizeof...(Args) <= 1, "a HUD event carries at most one value");

public:
    using Listener = std::function<void(Args...)>;

    /// Bound in scene data.
    std::vector<UiCall> calls;

    UiListenerId AddListener(Listener listener) {
        const UiListenerId id = ++mNextId;
        mListeners.push_back({id, std::move(listener)});
        return id;
    }
    void RemoveListener(UiListenerId id) {
        std::erase_if(mListeners, [id](const Entry& e) { return e.id == id; });
    }
    /// Removes the run-time listeners only; the scene's bound calls stay.
    void RemoveAllListeners() { mListeners.clear(); }
    std::size_t ListenerCount() const { return mListeners.size(); }

    /// Bound calls first, then run-time listeners, each in the order added. Listeners may add or remove
    /// listeners (or destroy the owner) while it runs: it works on a copy.
    void Invoke(Args... args) const {
        const std::vector<UiCall> bound = calls;
        const std::vector<Entry> listeners = mListeners;
        const OperationArg value = ToArg(args...);
        for (const UiCall& call : bound) call.Run(value);
        for (const Entry& e : listeners)
            if (e.listener) e.listener(args...);
    }

    void Fields(FieldVisitor& v) {
        v("calls", calls);
        if (calls.empty()) return;
        v.Verify("calls", [this](std::string& where) -> std::string {
            for (std::size_t i = 0; i < calls.size(); ++i) {
                std::string problem = calls[i].Problem(EventArg());
                if (problem.empty()) continue;
                where = "[" + std::to_string(i) + "]";
                return problem;
            }
            return {};
        });
    }

private:
    struct Entry {
        UiListenerId id;
        Listener listener;
    };

    /// What an `Event` argument passes to a bound call: the kind ToArg makes of the event's value.
    static constexpr ArgKind EventArg() {
        if constexpr (sizeof...(Args) == 0) {
            return ArgKind::None;
        } else {
            return ValueKind<Args...>();
        }
    }
    template <class A>
    static constexpr ArgKind ValueKind() {
        if constexpr (std::is_same_v<A, float> || std::is_same_v<A, int> || std::is_same_v<A, bool> ||
                      std::is_same_v<A, std::string>) {
            return ArgKindOf<A>();
        } else {
            return ArgKind::None;
        }
    }

    static OperationArg ToArg() { return {}; }
    template <class A>
    static OperationArg ToArg(const A& a) {
        if constexpr (std::is_same_v<A, float> || std::is_same_v<A, int> || std::is_same_v<A, bool> ||
                      std::is_same_v<A, std::string>) {
            return OperationArg{a};
        } else {
            return {}; // values scene calls cannot take (a 2-D position) are not passed on
        }
    }

    std::vector<Entry> mListeners;
    UiListenerId mNextId = 0;
};

} // namespace Platform
