#pragma once
// Where mgba is: the first on the search path, then Debian's /usr/games.

#include <optional>
#include <string>
#include <string_view>

namespace nirk {

inline constexpr std::string_view kDebianGamesDirectory = "/usr/games";

// `searchPath` is a PATH value: directories separated by ':'.
std::optional<std::string> locateMgba(std::string_view searchPath,
                                      std::string_view lastDirectory = kDebianGamesDirectory);

}  // namespace nirk
