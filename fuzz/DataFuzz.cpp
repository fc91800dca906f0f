// The tuning asset "_DataSO" from hostile bytes. A refused text names the asset in its one message; an
// accepted one gives a complete record (fields left out keep their defaults).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/support/FuzzSupport.h"
#include "game/flow/Data.h"
#include "platform/core/World.h"

namespace {

constexpr const char* LABEL = "content/Data/_DataSO.json";

[[noreturn]] void Broken(const char* what, std::string_view text) {
    std::fprintf(stderr, "data fuzz: %s\n%.*s\n", what, static_cast<int>(text.size()), text.data());
    std::abort();
}

/// Keeps the reads of the record from being optimised away.
volatile std::size_t gSink = 0;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    // Unknown key names log through the current world: the quiet one keeps the lines of this input.
    Fuzz::InputScope scope;
    Platform::Log& log = scope.Log();
    std::string error;
    std::shared_ptr<const Orin::Data> data = Orin::Data::Parse(text, LABEL, &error);
    // What the loader logs on the way (a key name it does not know) is one line per complaint as well.
    for (const Platform::LogLine& line : log.Lines())
        if (line.text.find_first_of("\r\n") != std::string::npos) Broken("a log line is not one line", line.text);
    if (!data) {
        if (error.find(LABEL) == std::string::npos) Broken("refused without naming the asset", text);
        if (error.find_first_of("\r\n") != std::string::npos) Broken("the refusal is not one line", error);
        return 0;
    }
    if (!error.empty()) Broken("accepted but left a refusal message", text);
    // Read every list the game walks, as it would.
    std::size_t total = 0;
    const auto& ld = data->_LevelDesigns;
    for (const auto* titles : {&ld.sellTitlesBest, &ld.sellTitlesMid, &ld.sellTitlesPoor, &ld.pushTexts})
        for (const std::string& t : *titles) total += t.size();
    for (const auto* numbers : {&ld.costToUnlockCar, &ld.requireNumList, &ld.bonusPercent})
        for (std::int32_t n : *numbers) total += static_cast<std::size_t>(n & 1);
    gSink = total;
    return 0;
}
