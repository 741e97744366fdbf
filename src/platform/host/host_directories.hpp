#pragma once
// The directories of the host that a user means without typing them: the
// current one and the home directory. Host form, UTF-8.

#include <string>

namespace vanto {

// The current directory, or "." when the system cannot tell it.
std::string currentHostDirectory();

// $HOME, or the user's entry in the password database when it is not set, or
// "/" when neither tells.
std::string homeHostDirectory();

}  // namespace vanto
