#pragma once
// Keys written as text, for the tests of typed lines: characters stand for
// themselves (UTF-8), and the keys without one are named in angle brackets, as
// in "ab<Left><Del>". The names: Left Right Home End Del BS Ins Esc Up Down Tab
// Enter Paste F1.

#include <string_view>
#include <vector>

namespace vanto::testing {

std::vector<char32_t> keysOf(std::string_view script);

}  // namespace vanto::testing
