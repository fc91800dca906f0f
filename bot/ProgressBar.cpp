/*
 * Counts finished steps under a mutex and redraws one text line for them.
 */
#include "bot/ProgressBar.h"

#include <algorithm>

namespace Orin::Velmora {

ProgressBar::ProgressBar(std::FILE* out, std::size_t total, std::string label)
    : mOut(out), mTotal(total), mLabel(std::move(label)) {}

std::string ProgressBar::Render(const std::string& label, std::size_t done, std::size_t total, int width) {
    // Capping done at total keeps the number of dashes from going negative. Cells round down, so 1
    // of 3 at width 10 fills 3; a total of 0 gives a full bar.
    done = std::min(done, total);
    const int filled = total == 0 ? width : static_cast<int>(done * static_cast<std::size_t>(width) / total);
    std::string line = label + " [";
    line.append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(width - filled), '-');
    line += "] " + std::to_string(done) + "/" + std::to_string(total);
    return line;
}

void ProgressBar::Advance() {
    std::lock_guard lock(mMutex);
    ++mDone;
    if (!mOut) return;
    // The carriage return goes back to the start of the line, so each draw covers the one before.
    std::fprintf(mOut, "\r%s", Render(mLabel, mDone, mTotal, 40).c_str());
    std::fflush(mOut);
}

void ProgressBar::Finish() {
    std::lock_guard lock(mMutex);
    if (!mOut) return;
    std::fprintf(mOut, "\n");
    std::fflush(mOut);
}

} // namespace Orin::Velmora
