/*
 * Shares out job indices through one atomic counter, each worker taking the next until none are
 * left, so a slow job does not hold up the others.
 */
#include "bot/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace Orin::Velmora {

void ParallelFor(std::size_t count, int threads, const std::function<void(std::size_t)>& job) {
    const std::size_t workers = std::min<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), count);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < count; i = next++) job(i);
    };
    if (workers <= 1) {
        work();
        return;
    }
    // Declared after the counter and the lambda, so its threads are joined before those go away.
    std::vector<std::jthread> pool;
    pool.reserve(workers - 1);
    for (std::size_t t = 1; t < workers; ++t) pool.emplace_back(work);
    work();
}

} // namespace Orin::Velmora
