// Editor dialogs: they never show in the running game, so callers behave as if the user confirmed.
#pragma once

#include <string_view>

namespace Orin::EditorOnly {

namespace Dialog {
inline void Error(std::string_view, std::string_view) {}
inline void Display(std::string_view) {}
inline void Display(std::string_view, std::string_view, std::string_view) {}
inline bool Confirm(std::string_view, std::string_view, std::string_view) { return true; }
inline bool ConfirmWithTitle(std::string_view, std::string_view, std::string_view, std::string_view) { return true; }
} // namespace Dialog

namespace Common {
template <class Self, class Record>
void MoveJustBelow(Self&, Record&) {}
} // namespace Common

} // namespace Orin::EditorOnly
