#pragma once
// The lines Tab may turn a typed line into, from the host's folders. Lines and
// names are code page 850; folders are written as the program holds them, in DOS
// form ("C:\ROMS\") or host form, and a name matches a typed text without regard
// to case, as dir matches its patterns. Names beginning with "." are offered only
// when the typed text begins with one. The choices come sorted by name, as dir
// /on sorts them; a folder that cannot be read offers none. A name that would not
// reach the host as itself (a character code page 850 cannot hold, which the
// screen shows as "?", or a "\") is never offered, though the dir lists it.

#include <string>
#include <vector>

namespace vanto {

// The names of the files in `folder` ("" for the current one) that match one
// of `patterns` (with "*" and "?") and begin with `line`.
std::vector<std::string> fileNameChoices(const std::string& folder,
                                         const std::vector<std::string>& patterns,
                                         const std::string& line);

// `line` as a path whose last part is being typed: the line with that part
// completed to each folder there that it begins, followed by the separator the
// line uses ("\" unless it is written in host form with "/").
std::vector<std::string> folderChoices(const std::string& line);

}  // namespace vanto
