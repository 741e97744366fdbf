#pragma once
// The messages of a file that could not be read or written, in Portuguese: the
// file's name, the directory it is in (absolute, as a user finds it) and the
// system's reason.

#include <string>

#include "platform/errors.hpp"

namespace vanto {

// The reason given for a FIFO, a device or a socket where a file was wanted.
inline constexpr const char* kNotARegularFile = "Não é um arquivo comum";

PlatformError fileReadError(const std::string& name, const std::string& reason);
PlatformError fileWriteError(const std::string& name, const std::string& reason);

// The directory part of `name` as it was given, "." when it has none.
std::string directoryPartOf(const std::string& name);
// The last part of `name`.
std::string leafOf(const std::string& name);

}  // namespace vanto
