#pragma once
// The files that hold saved states (slots 1 to 9, "GAME.ss1" and on, as mGBA
// names them) and screenshots ("GAME-0.png" and on), where SavePlaces puts
// the game's files.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bridge/player/save_places.hpp"
#include "bridge/player/video_frame.hpp"

namespace nirk::player {

bool writeStateSlot(const SavePlaces& places, int slot, const std::vector<std::uint8_t>& state,
                    std::string& error);
std::optional<std::vector<std::uint8_t>> readStateSlot(const SavePlaces& places, int slot,
                                                       std::string& error);

// Writes `frame` as the first free "GAME-N.png"; answers its name.
std::optional<std::string> writeScreenshot(const SavePlaces& places, const Image& frame,
                                           std::string& error);

}  // namespace nirk::player
