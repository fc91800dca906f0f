/*
 * Checks how long a listener stays connected to a signal and what happens when listeners come and
 * go during an emit. A Connection owns its listener's place: destroying or disconnecting it ends
 * the calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/Signal.h"

using namespace Platform;

namespace {

TEST(Signal, AConnectionEndsWithItsOwnerAndOutlivesTheSignalSafely) {
    std::vector<int> got;
    auto signal = std::make_unique<Signal<int>>();
    Connection kept = signal->Connect([&](int v) { got.push_back(v); });
    {
        // The negated value tells the two listeners apart in the shared list.
        Connection dropped = signal->Connect([&](int v) { got.push_back(-v); });
        signal->Emit(1);
    }
    signal->Emit(2);
    EXPECT_EQ(got, (std::vector<int>{1, -1, 2}));

    Connection moved = std::move(kept);
    EXPECT_FALSE(kept.Connected());
    signal->Emit(3);
    EXPECT_EQ(got.back(), 3);

    signal.reset();
    EXPECT_FALSE(moved.Connected());
    moved.Disconnect(); // the signal is gone: nothing to do, nothing to crash
}

TEST(Signal, ListenersMayChangeTheListWhileItIsEmitted) {
    Signal<> signal;
    std::vector<std::string> calls;
    // Both are declared before the first listener, which captures them by reference.
    Connection second;
    Connection late;
    Connection first = signal.Connect([&] {
        calls.push_back("first");
        second.Disconnect();
        late = signal.Connect([&] { calls.push_back("late"); });
    });
    second = signal.Connect([&] { calls.push_back("second"); });
    signal.Emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    late.Disconnect();
    Connection self;
    self = signal.Connect([&] {
        calls.push_back("self");
        self.Disconnect();
    });
    signal.Emit();
    signal.Emit();
    // "late" never shows up: each run of "first" assigns a new connection to it, which drops the
    // one from the round before ahead of its turn.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "self", "first"}));
}

} // namespace
