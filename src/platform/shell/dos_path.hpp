#pragma once
// A word of a command line as the host path it stands for. DOS paths are
// written without regard to case ("C:\ROMS\" for the folder /roms), and the
// host's names keep theirs, so a DOS-form path that does not exist as written
// is looked up a part at a time: a part that is not there as written, but
// matches exactly one entry of its folder without regard to case, is taken as
// that entry. A part that matches none, or several, stays as written, and so
// does everything after it. Parts with "*" or "?" are patterns, not names, and
// stay as written too.

#include <string>
#include <string_view>

namespace vanto {

// The word (code page 850) as a host path (UTF-8): hostWord, then the case of
// each part of a DOS-form word found on the host where it has to be. A word
// that is not in DOS form (it holds no "\") is only hostWord.
std::string hostPathOf(std::string_view word);

}  // namespace vanto
