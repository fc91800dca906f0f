// A TrueType font baked once into one texture (white, coverage in alpha) for the HUD: Latin text, digits,
// the symbols the game shows (stars, ticks, arrows), at BAKE_PIXELS to the em. Glyph metrics are in baked
// pixels with y up from the baseline. The atlas also keeps a small white patch so that plain rectangles batch with
// text.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace Platform {

class FontAtlas {
public:
    static constexpr float BAKE_PIXELS = 64;
    static constexpr int ATLAS_SIZE = 1024;
    static constexpr char32_t FALLBACK = U'?';

    struct Glyph {
        char32_t codepoint = 0;
        /// The quad around the pen position at the baseline, y up.
        Vec2 min{0, 0};
        Vec2 max{0, 0};
        Vec2 uvMin{0, 0};
        Vec2 uvMax{0, 0};
        float advance = 0;
    };

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// Bakes the font file; false with the reason in `error` (the atlas then holds only the white patch).
    /// True with a note in `error` when the font lacks room or characters for a few symbols.
    bool Load(const std::filesystem::path& file, std::string* error = nullptr);
    bool Loaded() const { return !mGlyphs.empty(); }

    /// The glyph of `c`, else of FALLBACK; null when neither was baked.
    const Glyph* Find(char32_t c) const;
    /// Extra advance between two characters (negative pulls them together).
    float Kerning(char32_t a, char32_t b) const;
    float Ascent() const { return mAscent; }
    /// Below the baseline: negative.
    float Descent() const { return mDescent; }
    float LineHeight() const { return mAscent - mDescent + mLineGap; }

    const std::shared_ptr<Texture>& Image() const { return mImage; }
    /// A UV inside the white patch.
    Vec2 WhiteUv() const { return mWhiteUv; }

private:
    struct FontData;
    std::unique_ptr<FontData> mFont;
    std::vector<Glyph> mGlyphs; // sorted by codepoint
    std::shared_ptr<Texture> mImage;
    Vec2 mWhiteUv{0, 0};
    float mAscent = 0;
    float mDescent = 0;
    float mLineGap = 0;
    float mScale = 0;
};

} // namespace Platform
