// A one-line progress bar for the terminal, redrawn in place; quiet when the output is not a terminal.
#pragma once

#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>

namespace Orin::Velmora {

class ProgressBar {
public:
    /// `out` null: draw nothing.
    ProgressBar(std::FILE* out, std::size_t total, std::string label);
    /// One more done (thread-safe).
    void Advance();
    /// Ends the line.
    void Finish();

    /// "label [#####-----]  5/10" with `width` cells.
    static std::string Render(const std::string& label, std::size_t done, std::size_t total, int width);

private:
    std::FILE* mOut;
    std::size_t mTotal;
    std::size_t mDone = 0;
    std::string mLabel;
    std::mutex mMutex;
};

} // namespace Orin::Velmora
