// How the bot plays: `perfect` fills every target, sprays to the completion ratio and takes the first
// offer; `casual` misses some targets, stops spraying early and sometimes asks for another offer;
// `spender` buys the best vehicle, length and garage parts it can afford.
#pragma once

#include <optional>
#include <string_view>

namespace Orin::Velmora {

enum class BotPolicy { Perfect, Casual, Spender };

std::string_view BotPolicyName(BotPolicy policy);
/// The policy of that name, or none.
std::optional<BotPolicy> ParseBotPolicy(std::string_view name);

} // namespace Orin::Velmora
