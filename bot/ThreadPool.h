// Runs `count` independent jobs on up to `threads` threads; each job runs exactly once, on one thread.
// Results land where the job writes them (by index), so the order of completion never shows.
#pragma once

#include <cstddef>
#include <functional>

namespace Orin::Velmora {

/// Blocks until every job has run. `threads` below 1 is taken as 1.
void ParallelFor(std::size_t count, int threads, const std::function<void(std::size_t)>& job);

} // namespace Orin::Velmora
