// The buyers who make offers for the finished limousine: head-and-shoulders portraits on a soft rounded card.
// Their looks come from a seeded random draw with hand-set rules (balanced skin tones and hair styles, beards
// and hats only where they fit, every two buyers differing in several features), so every run draws the same
// 32 people.
#pragma once

#include <string>
#include <vector>

#include "tools/icons/Canvas.h"

namespace Icons {

enum class HairStyle { Bald, Buzz, Short, SidePart, Quiff, Spiky, Curly, Afro, Long, Bob, Bun, Ponytail, Braids };
enum class Hat { None, Cap, Beanie, Fedora, Beret };
enum class Glasses { None, Round, Square, Sun };
enum class Beard { None, Stubble, Moustache, Goatee, Full };
enum class Neckline { Round, Vee, Collar, Tie, Hoodie };
enum class Mouth { Smile, Grin, Small };

struct Buyer {
    int skin = 0;
    HairStyle hair = HairStyle::Short;
    int hairColour = 0;
    Hat hat = Hat::None;
    Glasses glasses = Glasses::None;
    Beard beard = Beard::None;
    Neckline neckline = Neckline::Round;
    Mouth mouth = Mouth::Smile;
    int shirt = 0;
    int hatColour = 0;
    int card = 0;
    bool happyEyes = false;
    bool lashes = false;
    bool earrings = false;
    bool freckles = false;
    /// Head half-width and half-height in pixels.
    float headWidth = 55;
    float headHeight = 66;
    /// Half the distance between the eyes.
    float eyeSpread = 23;
};

class Portraits {
public:
    /// Portrait numbers run from FIRST to LAST.
    static constexpr int FIRST = 1;
    static constexpr int LAST = 32;
    /// Every two buyers differ in at least this many features (see Differences).
    static constexpr int MIN_DIFFERENCES = 4;

    /// The buyers in portrait order (index 0 is portrait FIRST).
    static std::vector<Buyer> Buyers();
    /// How many of the features that catch the eye differ between two buyers (skin counted as light, medium or
    /// deep).
    static int Differences(const Buyer& a, const Buyer& b);
    static Canvas Draw(const Buyer& buyer);
    /// A short description for the generator's report.
    static std::string Describe(const Buyer& buyer);
};

} // namespace Icons
