// The frames of the unlock gauge, one per special vehicle (aeroplane, tank, motorbike), drawn over the
// vehicle's picture: Texture/Gauge/frame_<GaugeType name>.png.
#pragma once

#include <filesystem>

namespace Icons {

/// Writes the three frames under `content`; false (with a line on stderr) when one cannot be written.
bool WriteGaugeFrames(const std::filesystem::path& content);

} // namespace Icons
