// A subscription to a Signal that ends when it is destroyed: a component keeps its connections as members,
// so a destroyed component is never called again and a reloaded scene subscribes afresh exactly once.
#pragma once

#include <cstdint>
#include <memory>

namespace Platform {

/// What a connection needs of its signal, without knowing the signal's argument types.
class SignalCore {
public:
    virtual ~SignalCore() = default;
    virtual void Disconnect(std::uint64_t id) = 0;
};

class [[nodiscard]] Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<SignalCore> core, std::uint64_t id) : mCore(std::move(core)), mId(id) {}
    Connection(Connection&& other) noexcept : mCore(std::move(other.mCore)), mId(other.mId) { other.mId = 0; }
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            mCore = std::move(other.mCore);
            mId = other.mId;
            other.mId = 0;
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    /// Safe to call twice, and after the signal itself is gone.
    void Disconnect() {
        if (auto core = mCore.lock(); core && mId) core->Disconnect(mId);
        mCore.reset();
        mId = 0;
    }
    bool Connected() const { return mId != 0 && !mCore.expired(); }

private:
    std::weak_ptr<SignalCore> mCore;
    std::uint64_t mId = 0;
};

} // namespace Platform
