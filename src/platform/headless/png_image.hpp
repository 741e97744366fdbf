#pragma once
// The raster as an indexed PNG in the 16-colour palette, and back.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/raster/raster.hpp"

namespace vanto {

// Writes the raster as an 8-bit indexed PNG with kPalette as its palette. The file
// is written under a temporary name and then renamed, so a failed write never
// leaves a damaged image in its place. Throws PlatformError naming the file and
// the reason.
void writeIndexedPng(const std::string& path, const Raster& raster);

// Reads a PNG of any colour type and gives its pixels as palette indices, row by
// row, with its size in `width` and `height`. A pixel whose colour is not in
// kPalette reads as 255. Nothing when the file does not exist; throws
// PlatformError when it exists but cannot be read as a PNG.
std::optional<std::vector<std::uint8_t>> readIndexedPng(const std::string& path, int& width,
                                                        int& height);

}  // namespace vanto
