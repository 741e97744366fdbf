#pragma once
// Finds the ROM file a Nirk ROM argument names: an existing file as it is, or
// else a name pattern (platform/text/name_pattern.hpp) matched in its directory.

#include <optional>
#include <string>
#include <string_view>

namespace nirk {

// The file to run: `argument` when it names an existing file; otherwise the first,
// by name, of the files in its directory that match it and end in .gb, .gbc or
// .sgb. Nothing when none does.
std::optional<std::string> findRom(const std::string& argument);

}  // namespace nirk
