#include "bridge/player/rom_archive.hpp"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "bridge/player/engine/cartridge_memory.hpp"
#include "bridge/player/library_calls.hpp"
#include "platform/text/name_pattern.hpp"

namespace nirk::player {
namespace {

// libarchive is opened the first time an archive is read: it brings libxml2,
// ICU and nettle with it, over 2 MB of every game's memory for a ROM that is
// seldom packed.
constexpr const char* kArchiveLibrary = "libarchive.so.13";

#define NIRK_ARCHIVE_CALLS(CALL)           \
  CALL(archive_read_new)                   \
  CALL(archive_read_free)                  \
  CALL(archive_read_support_filter_gzip)   \
  CALL(archive_read_support_format_zip)    \
  CALL(archive_read_support_format_7zip)   \
  CALL(archive_read_support_format_raw)    \
  CALL(archive_read_open_memory)           \
  CALL(archive_read_next_header)           \
  CALL(archive_read_has_encrypted_entries) \
  CALL(archive_read_data)                  \
  CALL(archive_format)                     \
  CALL(archive_filter_code)                \
  CALL(archive_entry_filetype)             \
  CALL(archive_entry_size_is_set)          \
  CALL(archive_entry_size)                 \
  CALL(archive_entry_pathname_utf8)        \
  CALL(archive_entry_pathname)             \
  CALL(archive_entry_is_encrypted)

// The library's calls used here, each with the type its header declares.
struct ArchiveCalls {
  NIRK_ARCHIVE_CALLS(NIRK_LIBRARY_FIELD)
};

const ArchiveCalls* archiveCalls() {
  return boundCalls<ArchiveCalls>(kArchiveLibrary, [](LibraryBinder& binder, ArchiveCalls& calls) {
    NIRK_ARCHIVE_CALLS(NIRK_LIBRARY_BIND)
  });
}

#undef NIRK_ARCHIVE_CALLS

using Reader = std::unique_ptr<archive, int (*)(archive*)>;

// A reader of `bytes` that knows the three kinds and nothing else. The raw
// format stands for a .gz's one stream; it would take any bytes at all, so
// it counts only behind the gzip filter (see openedKind).
Reader openReader(const ArchiveCalls& lib, std::span<const std::uint8_t> bytes) {
  Reader reader(lib.archive_read_new(), lib.archive_read_free);
  if (!reader) return reader;
  lib.archive_read_support_filter_gzip(reader.get());
  lib.archive_read_support_format_zip(reader.get());
  lib.archive_read_support_format_7zip(reader.get());
  lib.archive_read_support_format_raw(reader.get());
  if (lib.archive_read_open_memory(reader.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) {
    reader.reset();
  }
  return reader;
}

bool endsWithIgnoringCase(std::string_view name, std::string_view ending) {
  return vanto::hostNameMatches("*" + std::string(ending), name);
}

std::string_view lastPart(std::string_view name) {
  const std::size_t slash = name.find_last_of('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

bool namesRom(std::string_view name) {
  const std::string_view file = lastPart(name);
  return endsWithIgnoringCase(file, ".gb") || endsWithIgnoringCase(file, ".gbc") ||
         endsWithIgnoringCase(file, ".sgb");
}

bool namesArchive(std::string_view name) {
  for (const char* ending : {".zip", ".7z", ".gz", ".tgz", ".tar", ".rar", ".bz2", ".xz", ".lzh"}) {
    if (endsWithIgnoringCase(lastPart(name), ending)) return true;
  }
  return false;
}

bool beginsWith(std::span<const std::uint8_t> bytes, std::string_view magic) {
  return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

// An archive's bytes, whatever its name says: the three kinds read here and
// a tar, which a .gz of several files is.
bool holdsArchive(std::span<const std::uint8_t> bytes) {
  return looksLikeArchive(bytes) ||
         (bytes.size() >= 262 && std::memcmp(bytes.data() + 257, "ustar", 5) == 0);
}

struct Entry {
  std::string name;
  int index = 0;  // its place in the archive
  bool encrypted = false;
};

// What the first look at the archive found: its ROMs by name, or the line
// that says why there is none to play.
struct Listing {
  std::vector<Entry> roms;
  bool single = false;  // a .gz: its one stream, which is never skipped
  std::string error;
};

std::string brokenLine(const ArchiveCalls& lib, archive* reader, const std::string& path) {
  if (reader && lib.archive_read_has_encrypted_entries(reader) > 0) {
    return "O arquivo " + path + " tem senha: abra-o e jogue a ROM de dentro";
  }
  return "O arquivo compactado está danificado ou não é um .zip, .7z ou .gz: " + path;
}

std::string gzEntryName(const std::string& path) {
  std::string name(lastPart(path));
  if (endsWithIgnoringCase(name, ".gz")) name.resize(name.size() - 3);
  return name;
}

Listing list(const ArchiveCalls& lib, std::span<const std::uint8_t> bytes,
             const std::string& path) {
  Listing listing;
  Reader reader = openReader(lib, bytes);
  if (!reader) {
    listing.error = brokenLine(lib, nullptr, path);
    return listing;
  }
  std::uint64_t unpacked = 0;
  bool holdsArchives = false;
  for (int index = 0;; ++index) {
    archive_entry* entry = nullptr;
    const int status = lib.archive_read_next_header(reader.get(), &entry);
    if (status == ARCHIVE_EOF) break;
    if (status < ARCHIVE_WARN) {
      listing.error = brokenLine(lib, reader.get(), path);
      return listing;
    }
    if (lib.archive_format(reader.get()) == ARCHIVE_FORMAT_RAW) {
      if (lib.archive_filter_code(reader.get(), 0) != ARCHIVE_FILTER_GZIP) {
        listing.error = brokenLine(lib, nullptr, path);
        return listing;
      }
      // Going on to the next header would unpack the whole stream, however
      // large it is: its start is all that is read.
      listing.roms.push_back({gzEntryName(path), 0, false});
      listing.single = true;
      return listing;
    }
    if (lib.archive_filter_code(reader.get(), 0) != ARCHIVE_FILTER_NONE) {
      listing.error = "O arquivo " + path + " guarda outro arquivo compactado, não uma ROM";
      return listing;
    }
    if (index >= kMostEntries) {
      listing.error = "O arquivo " + path + " tem entradas demais (mais de " +
                      std::to_string(kMostEntries) + "): recusado";
      return listing;
    }
    if (lib.archive_entry_filetype(entry) != AE_IFREG) continue;
    if (lib.archive_entry_size_is_set(entry) && lib.archive_entry_size(entry) > 0) {
      unpacked += static_cast<std::uint64_t>(lib.archive_entry_size(entry));
    }
    if (unpacked > kLargestUnpacked) {
      listing.error = "O arquivo " + path + " se descompactaria em mais de " +
                      std::to_string(kLargestUnpacked / (1024 * 1024)) + " MiB: recusado";
      return listing;
    }
    const char* utf8 = lib.archive_entry_pathname_utf8(entry);
    const char* plain = lib.archive_entry_pathname(entry);
    const std::string name = utf8 ? utf8 : plain ? plain : "";
    if (namesRom(name)) {
      listing.roms.push_back({name, index, lib.archive_entry_is_encrypted(entry) != 0});
    } else if (namesArchive(name)) {
      holdsArchives = true;
    }
  }
  if (listing.roms.empty()) {
    listing.error = holdsArchives
                        ? "O arquivo " + path + " guarda outro arquivo compactado, não uma ROM"
                        : "Nenhuma ROM de Game Boy (.gb, .gbc ou .sgb) no arquivo " + path;
  }
  std::stable_sort(listing.roms.begin(), listing.roms.end(), [](const Entry& a, const Entry& b) {
    return vanto::nameLessIgnoringCase(a.name, b.name);
  });
  return listing;
}

}  // namespace

bool looksLikeArchive(std::span<const std::uint8_t> bytes) {
  using namespace std::string_view_literals;
  return beginsWith(bytes, "PK\x03\x04"sv) || beginsWith(bytes, "PK\x05\x06"sv) ||
         beginsWith(bytes, "7z\xBC\xAF\x27\x1C"sv) || beginsWith(bytes, "\x1F\x8B"sv);
}

std::optional<ArchivedRom> readRomArchive(std::span<const std::uint8_t> bytes,
                                          const std::string& path, std::string& error) {
  const ArchiveCalls* calls = archiveCalls();
  if (!calls) {
    error = std::string("Falta a biblioteca ") + kArchiveLibrary +
            " para abrir o arquivo compactado " + path;
    return std::nullopt;
  }
  const ArchiveCalls& lib = *calls;
  Listing listing = list(lib, bytes, path);
  if (!listing.error.empty()) {
    error = listing.error;
    return std::nullopt;
  }
  const Entry& chosen = listing.roms.front();
  if (chosen.encrypted) {
    error = "A ROM " + chosen.name + " em " + path + " tem senha: abra o arquivo e jogue-a";
    return std::nullopt;
  }

  Reader reader = openReader(lib, bytes);
  archive_entry* entry = nullptr;
  for (int index = 0; reader && index <= chosen.index; ++index) {
    if (lib.archive_read_next_header(reader.get(), &entry) < ARCHIVE_WARN) entry = nullptr;
    if (!entry) break;
  }
  if (!entry) {
    error = brokenLine(lib, reader.get(), path);
    return std::nullopt;
  }

  ArchivedRom rom;
  rom.name = chosen.name;
  for (std::size_t i = 1; i < listing.roms.size(); ++i) rom.others.push_back(listing.roms[i].name);
  // One byte more than a cartridge holds tells a ROM that is too large, and
  // nothing past it is unpacked.
  rom.bytes.resize(kLargestRom + 1);
  std::size_t got = 0;
  while (got < rom.bytes.size()) {
    const la_ssize_t read =
        lib.archive_read_data(reader.get(), rom.bytes.data() + got, rom.bytes.size() - got);
    if (read < 0) {
      error = lib.archive_entry_is_encrypted(entry)
                  ? "A ROM " + chosen.name + " em " + path + " tem senha: abra o arquivo e jogue-a"
                  : brokenLine(lib, reader.get(), path);
      return std::nullopt;
    }
    if (read == 0) break;
    got += static_cast<std::size_t>(read);
  }
  if (got > kLargestRom) {
    error = "A ROM " + chosen.name + " em " + path +
            " é grande demais para um Game Boy (mais de 8 MiB)";
    return std::nullopt;
  }
  rom.bytes.resize(got);
  if (holdsArchive(rom.bytes)) {
    error = "O arquivo " + path + " guarda outro arquivo compactado, não uma ROM";
    return std::nullopt;
  }
  return rom;
}

}  // namespace nirk::player
