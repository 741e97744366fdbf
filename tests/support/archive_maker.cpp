/*
 * Builds an archive in memory with libarchive's streaming writer. makeArchive sets format, filter
 * and password before opening the writer, then sends each entry as a header followed by its data.
 * Output arrives in pieces at append, which gathers them in the vector that is returned, and must
 * turns failing status codes into exceptions.
 */
#include "support/archive_maker.hpp"

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <stdexcept>

namespace vanto::testing {

namespace {

la_ssize_t append(archive*, void* out, const void* data, std::size_t size) {
  auto* bytes = static_cast<Bytes*>(out);
  const auto* from = static_cast<const std::uint8_t*>(data);
  bytes->insert(bytes->end(), from, from + size);
  return static_cast<la_ssize_t>(size);
}

// Codes fall as they worsen: ARCHIVE_WARN (-20) still passes, ARCHIVE_FAILED (-25) and
// ARCHIVE_FATAL (-30) throw.
void must(int status, archive* writer) {
  if (status < ARCHIVE_WARN) throw std::runtime_error(archive_error_string(writer));
}

}  // namespace

Bytes makeArchive(ArchiveKind kind, const std::vector<ArchiveEntry>& entries,
                  const std::string& password) {
  std::unique_ptr<archive, int (*)(archive*)> writer(archive_write_new(), archive_write_free);
  archive* w = writer.get();
  switch (kind) {
    case ArchiveKind::Zip:
      must(archive_write_set_format_zip(w), w);
      break;
    case ArchiveKind::SevenZip:
      must(archive_write_set_format_7zip(w), w);
      break;
    case ArchiveKind::Gzip:
      // Raw adds no container of its own, so the gzip filter alone shapes the output.
      must(archive_write_set_format_raw(w), w);
      must(archive_write_add_filter_gzip(w), w);
      break;
  }
  if (!password.empty()) {
    must(archive_write_set_options(w, "zip:encryption=zipcrypt"), w);
    must(archive_write_set_passphrase(w, password.c_str()), w);
  }
  // Every byte as it comes, or a .gz's last block waits for more.
  must(archive_write_set_bytes_in_last_block(w, 1), w);
  Bytes out;
  must(archive_write_open(w, &out, nullptr, append, nullptr), w);
  for (const ArchiveEntry& item : entries) {
    std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(archive_entry_new(),
                                                                   archive_entry_free);
    archive_entry_set_pathname(entry.get(), item.name.c_str());
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    archive_entry_set_perm(entry.get(), 0644);
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(item.bytes.size()));
    must(archive_write_header(w, entry.get()), w);
    if (!item.bytes.empty()) {
      // This call returns a byte count, not a status, so a negative result is mapped to a code
      // that must throws on.
      must(static_cast<int>(archive_write_data(w, item.bytes.data(), item.bytes.size()) < 0
                                ? ARCHIVE_FATAL
                                : ARCHIVE_OK),
           w);
    }
    // The raw format takes a single entry; a second header would fail.
    if (kind == ArchiveKind::Gzip) break;
  }
  // Closing flushes what is still held and writes the end of the archive, such as a zip's central
  // directory, so out is complete only after it.
  must(archive_write_close(w), w);
  return out;
}

}  // namespace vanto::testing
