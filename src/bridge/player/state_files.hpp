#pragma once
// The files beside the ROM that hold saved states (slots 1 to 9, "GAME.ss1"
// and on, as mGBA names them) and screenshots ("GAME-0.png" and on).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bridge/player/video_frame.hpp"

namespace nirk::player {

std::string stateSlotFile(const std::string& romPath, int slot);

bool writeStateSlot(const std::string& romPath, int slot, const std::vector<std::uint8_t>& state,
                    std::string& error);
std::optional<std::vector<std::uint8_t>> readStateSlot(const std::string& romPath, int slot,
                                                       std::string& error);

// Writes `frame` as the first free "GAME-N.png"; answers its name.
std::optional<std::string> writeScreenshot(const std::string& romPath, const Image& frame,
                                           std::string& error);

}  // namespace nirk::player
