#pragma once
// The messages of a file that could not be read or written, in Portuguese: the
// file's name, the directory it is in (absolute, as a user finds it) and the
// system's reason (platform/files/system_reason.hpp).

#include <string>

#include "platform/errors.hpp"

namespace vanto {

PlatformError fileReadError(const std::string& name, const std::string& reason);
PlatformError fileWriteError(const std::string& name, const std::string& reason);

}  // namespace vanto
