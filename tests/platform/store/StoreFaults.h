// Faults the save store meets on a real machine, made on purpose by the tests that check it survives them.
#pragma once

#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>

namespace StoreFaults {

/// Lifts the fault when it goes out of scope.
struct FaultGuard {
    std::function<void()> lift;
    ~FaultGuard() {
        if (lift) lift();
    }
};

/// No file may grow by a byte: every write that would grow a file fails, as on a full disk, for root as well.
inline std::unique_ptr<FaultGuard> RefuseFileGrowth() {
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit none = before;
    none.rlim_cur = 0;
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &none);
    auto guard = std::make_unique<FaultGuard>();
    guard->lift = [before, previousHandler] {
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previousHandler);
    };
    return guard;
}

} // namespace StoreFaults
