/*
 * Turns policies into names and back, both from the one switch.
 */
#include "bot/BotPolicy.h"

namespace Orin::Velmora {

std::string_view BotPolicyName(BotPolicy policy) {
    switch (policy) {
    case BotPolicy::Perfect:
        return "perfect";
    case BotPolicy::Casual:
        return "casual";
    case BotPolicy::Spender:
        return "spender";
    }
    return "perfect";
}

std::optional<BotPolicy> ParseBotPolicy(std::string_view name) {
    // A policy missing from this list never parses, even with a name in the switch. Matching is
    // case-sensitive.
    for (BotPolicy p : {BotPolicy::Perfect, BotPolicy::Casual, BotPolicy::Spender})
        if (BotPolicyName(p) == name) return p;
    return std::nullopt;
}

} // namespace Orin::Velmora
