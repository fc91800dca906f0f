/*
 * The frames differ only in colour; their shapes come from one drawing function. WriteGaugeFrames
 * makes the folder, then draws each frame, encodes it as PNG in memory and writes it to its own
 * file. A failure goes to stderr and into the result, but the remaining frames are still tried.
 */
#include "tools/icons/GaugeFrames.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/icons/Canvas.h"
#include "tools/icons/VehicleArt.h"

namespace Icons {

namespace {

struct Frame {
    const char* type;
    Color colour;
};

Canvas DrawFrame(const Color& colour) {
    Canvas canvas;
    const float s = static_cast<float>(Canvas::SIZE);
    const Shape outer = Shape::Rect({6, 6}, {s - 6, s - 6}, 36);
    const Shape inner = Shape::Rect({22, 22}, {s - 22, s - 22}, 24);
    // The coloured band runs from 6 to 22 on each side. The outline reaches 3 pixels past both of
    // its edges, so it is painted first and the band covers its middle.
    canvas.Fill(outer.Grown(3) - inner.Grown(-3), Ink::OUTLINE);
    canvas.Fill(outer - inner, Paint::Linear({0, 0}, Lighter(colour, 0.25f), {0, s}, Darker(colour, 0.2f)));
    // A bright inner edge, so that the frame reads over dark and light pictures alike.
    canvas.Fill(inner.Rim(2.5f), Lighter(colour, 0.6f));
    for (const Vec2 stud : {Vec2{s / 2, 14}, Vec2{s / 2, s - 14}, Vec2{14, s / 2}, Vec2{s - 14, s / 2}})
        canvas.Fill(Shape::Circle(stud, 5), Ink::CHROME);
    return canvas;
}

} // namespace

bool WriteGaugeFrames(const std::filesystem::path& content) {
    const Frame frames[] = {{"Airplane", Hex(0x3FA9F5)}, {"Tank", Hex(0x6E8F3A)}, {"Bike", Hex(0xE0483D)}};
    std::error_code ec;
    std::filesystem::create_directories(content / "Texture/Gauge", ec);
    bool ok = !ec;
    for (const Frame& f : frames) {
        const std::vector<std::uint8_t> png = DrawFrame(f.colour).Png();
        const std::filesystem::path file = content / ("Texture/Gauge/frame_" + std::string(f.type) + ".png");
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        // Closing flushes the buffered bytes, so a write that fails only then still shows in the
        // stream state tested next.
        out.close();
        if (png.empty() || !out) {
            std::fprintf(stderr, "velmora-icons: could not write %s\n", file.string().c_str());
            ok = false;
            continue;
        }
        std::printf("Texture/Gauge/frame_%s.png  %6zu bytes  unlock gauge frame\n", f.type, png.size());
    }
    return ok;
}

} // namespace Icons
