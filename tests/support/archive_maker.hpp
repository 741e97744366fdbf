#pragma once
// Archives made in memory for the tests of the ROM archive reader, as a user's
// archiver would make them.

#include <cstdint>
#include <string>
#include <vector>

namespace vanto::testing {

using Bytes = std::vector<std::uint8_t>;

struct ArchiveEntry {
  std::string name;
  Bytes bytes;
};

enum class ArchiveKind { Zip, SevenZip, Gzip };

// An archive of `entries` (a .gz holds the first alone). With a `password`,
// a zip's entries are locked by it.
Bytes makeArchive(ArchiveKind kind, const std::vector<ArchiveEntry>& entries,
                  const std::string& password = "");

}  // namespace vanto::testing
