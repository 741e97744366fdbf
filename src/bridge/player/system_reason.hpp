#pragma once
// The system's reason for a failed file operation, in the player's language.

#include <string>

namespace nirk::player {

std::string systemReason(int error);

}  // namespace nirk::player
