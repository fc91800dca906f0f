// An event of a service that listeners connect to. Listeners may connect or disconnect (themselves or
// others) while the signal is being emitted: one disconnected during an emission is not called after that,
// one connected during it is called from the next emission on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/sdk/Connection.h"

namespace Platform {

template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    /// Keep the connection for as long as the listener may be called.
    Connection Connect(Listener listener) {
        auto entry = std::make_shared<Entry>(Entry{++mCore->nextId, std::move(listener), true});
        mCore->entries.push_back(entry);
        return Connection(mCore, entry->id);
    }

    void Emit(Args... args) const {
        // A copy, so that the list may change under the listeners.
        const auto entries = mCore->entries;
        for (const auto& entry : entries)
            if (entry->live) entry->listener(args...);
    }

    std::size_t ListenerCount() const { return mCore->entries.size(); }

private:
    struct Entry {
        std::uint64_t id;
        Listener listener;
        bool live;
    };
    struct Core final : SignalCore {
        std::vector<std::shared_ptr<Entry>> entries;
        std::uint64_t nextId = 0;
        void Disconnect(std::uint64_t id) override {
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if ((*it)->id == id) {
                    (*it)->live = false;
                    entries.erase(it);
                    return;
                }
            }
        }
    };
    std::shared_ptr<Core> mCore = std::make_shared<Core>();
};

} // namespace Platform
