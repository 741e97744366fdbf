#pragma once
// The system's reasons for a refused file operation, as the user reads them:
// in Portuguese, in UTF-8.

#include <sys/types.h>

#include <string>

namespace vanto {

// The reason given for a FIFO, a device or a socket where a file was wanted.
inline constexpr const char* kNotARegularFile = "Não é um arquivo comum";

// The reason behind an errno value. One the table does not hold keeps its
// number, for whoever looks it up, but no words of another language.
std::string systemReason(int error);

// What a file of `mode` (st_mode) is, when it is not a regular file: "uma
// pasta", "um FIFO", "um dispositivo", "um socket"; "" for a regular file.
std::string kindOfFile(mode_t mode);

}  // namespace vanto
