#pragma once
// The codes of -cheat: Game Genie (ABC-DEF, ABC-DEF-GHI) and GameShark
// (01VVAAAA), several joined by '+'. Pure.

#include <string>
#include <vector>

namespace nirk::player {

struct CheatCodes {
  std::vector<std::string> valid;    // in capitals, as the core reads them
  std::vector<std::string> invalid;  // as typed
};

CheatCodes readCheatCodes(const std::string& text);

}  // namespace nirk::player
