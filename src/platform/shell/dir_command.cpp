#include "platform/shell/dir_command.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/shell/dos_path.hpp"
#include "platform/text/cp850.hpp"
#include "platform/text/host_text.hpp"
#include "platform/text/name_pattern.hpp"
#include "platform/text/utf8.hpp"

namespace vanto {

namespace {

constexpr std::size_t kScreenColumns = 80;

struct FileEntry {
  std::string hostName;
  std::string shownName;  // code page 850
  std::string sortKey;    // see sortKey; empty when the listing is not sorted
  unsigned long long size = 0;
};

// A code page 850 pattern as code points; bytes below 0x80 stay the control
// characters they are rather than the glyphs the screen draws for them.
std::u32string patternCodePoints(std::string_view cp850Pattern) {
  std::u32string codePoints;
  for (char c : cp850Pattern) {
    const auto byte = static_cast<std::uint8_t>(c);
    codePoints += byte < 0x80 ? static_cast<char32_t>(byte) : cp850::toUnicode(byte);
  }
  return codePoints;
}

bool hasWildcard(std::string_view pattern) {
  return pattern.find_first_of("*?") != std::string_view::npos;
}

std::string padLeft(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

struct ListingRequest {
  std::string shownFolder;  // code page 850
  std::string hostFolder;   // UTF-8
  std::string pattern;      // code page 850
};

ListingRequest requestFor(const std::string& word) {
  const std::size_t cut = word.find_last_of("\\/");
  ListingRequest request;
  std::string folderPart = cut == std::string::npos ? "" : word.substr(0, cut + 1);
  request.pattern = cut == std::string::npos ? word : word.substr(cut + 1);
  if (!request.pattern.empty() && !hasWildcard(request.pattern)) {
    // "dir C:\ROMS" lists the folder itself, as it would with a final "\".
    struct stat info {};
    if (stat(hostPathOf(word).c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      folderPart = word;
      request.pattern.clear();
    }
  }
  if (request.pattern.empty()) request.pattern = "*";
  request.hostFolder = folderPart.empty() ? "." : hostPathOf(folderPart);
  if (folderPart.empty()) {
    std::error_code error;
    const auto current = std::filesystem::current_path(error);
    folderPart = error ? std::string(".") : hostNameToOutputCells(current.string());
  }
  request.shownFolder = folderPart;
  return request;
}

// The matching files, or why the folder could not be read.
struct FolderListing {
  std::deque<FileEntry> files;  // grows without moving the names already read
  bool denied = false;          // the folder, or a matching entry in it, may not be read
  bool missing = false;         // there is no such folder
};

// nameSortKey of the name the code points were decoded from, in an order
// compared a byte at a time: each folded code point in the byte form of UTF-8
// (carried on to the values past Unicode that stand for bad bytes), whose byte
// order is the order of the values. A plain ASCII ROM name is then its own
// length in bytes and fits a string without a heap block of its own.
std::string sortKey(std::u32string_view codePoints) {
  std::string bytes;
  bytes.reserve(codePoints.size());
  for (const char32_t c : codePoints) {
    if (c < 0x80) {
      bytes += static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
      continue;
    }
    const auto point = static_cast<std::uint32_t>(foldCase(c));
    const int tail = point < 0x800 ? 1 : point < 0x10000 ? 2 : point < 0x200000 ? 3 : 4;
    static constexpr std::uint8_t kLead[] = {0, 0xC0, 0xE0, 0xF0, 0xF8};
    bytes += static_cast<char>(kLead[tail] | (point >> (6 * tail)));
    for (int k = tail - 1; k >= 0; --k)
      bytes += static_cast<char>(0x80 | ((point >> (6 * k)) & 0x3F));
  }
  return bytes;
}

// hostNameCodePoints into a buffer kept from name to name; a plain ASCII name,
// the common case, is its bytes.
void decodeName(std::string_view name, std::u32string& codePoints) {
  codePoints.resize(name.size());
  std::size_t i = 0;
  for (; i < name.size() && static_cast<std::uint8_t>(name[i]) < 0x80; ++i) {
    codePoints[i] = static_cast<char32_t>(name[i]);
  }
  if (i == name.size()) return;
  codePoints.resize(i);
  utf8::Decoder decoder(utf8::BadByte::Kept);
  const auto keep = [&](char32_t c) { codePoints += c; };
  decoder.decode(name.substr(i), keep);
  decoder.finish(keep);
}

bool isDenial(int error) {
  return error == EACCES || error == EPERM;
}

FolderListing matchingFiles(const ListingRequest& request, bool byName) {
  FolderListing listing;
  std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(request.hostFolder.c_str()), closedir);
  if (!folder) {
    listing.denied = isDenial(errno);
    listing.missing = errno == ENOENT || errno == ENOTDIR;
    return listing;
  }
  const std::u32string pattern = patternCodePoints(request.pattern);
  const bool showHidden = !pattern.empty() && pattern.front() == U'.';
  // One buffer for every name's code points: a folder of thousands of ROMs
  // decodes without a heap block a name.
  std::u32string codePoints;
  while (const dirent* entry = readdir(folder.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (name.front() == '.' && !showHidden) continue;
    decodeName(name, codePoints);
    if (!matchesPattern(pattern, codePoints)) continue;
    struct stat info {};
    if (fstatat(dirfd(folder.get()), entry->d_name, &info, 0) != 0) {
      // A folder that may be read but not searched names its files and hides the rest.
      if (isDenial(errno)) listing.denied = true;
      continue;
    }
    if (!S_ISREG(info.st_mode)) continue;
    FileEntry& file = listing.files.emplace_back();
    file.hostName = name;
    file.shownName = hostNameToOutputCells(name);
    if (byName) file.sortKey = sortKey(codePoints);
    file.size = static_cast<unsigned long long>(info.st_size);
  }
  return listing;
}

// The order of nameLessIgnoringCase, with each name folded once: a folder of
// thousands of ROMs sorts in a fraction of a millisecond. The first 16 bytes of
// each key sit beside its entry and are sorted a byte at a time, from the last
// byte to the first (a pass over a byte every key shares costs nothing); only
// keys that share all 16 are then compared whole.
void sortByName(std::vector<const FileEntry*>& files) {
  constexpr std::size_t kPrefix = 16;
  struct Keyed {
    std::array<std::uint8_t, kPrefix> prefix;
    const FileEntry* file;
  };
  std::vector<Keyed> keyed(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& key = files[i]->sortKey;
    keyed[i].prefix.fill(0);
    std::copy_n(key.begin(), std::min(key.size(), kPrefix), keyed[i].prefix.begin());
    keyed[i].file = files[i];
  }
  // The counts of every byte place, taken in one pass: a pass moves the keys only
  // where they differ at its place.
  std::vector<std::array<std::size_t, 257>> starts(kPrefix);
  for (const Keyed& k : keyed) {
    for (std::size_t byte = 0; byte < kPrefix; ++byte) ++starts[byte][k.prefix[byte] + 1];
  }
  std::vector<Keyed> spare(keyed.size());
  for (std::size_t byte = kPrefix; byte-- > 0;) {
    std::array<std::size_t, 257>& start = starts[byte];
    if (std::find(start.begin(), start.end(), keyed.size()) != start.end()) continue;
    for (std::size_t v = 1; v < start.size(); ++v) start[v] += start[v - 1];
    for (const Keyed& k : keyed) spare[start[k.prefix[byte]]++] = k;
    keyed.swap(spare);
  }
  const auto whole = [](const Keyed& a, const Keyed& b) {
    if (const int order = a.file->sortKey.compare(b.file->sortKey)) return order < 0;
    return a.file->hostName < b.file->hostName;
  };
  for (auto run = keyed.begin(); run != keyed.end();) {
    auto end =
        std::find_if(run, keyed.end(), [&](const Keyed& k) { return k.prefix != run->prefix; });
    if (end - run > 1) std::sort(run, end, whole);
    run = end;
  }
  for (std::size_t i = 0; i < files.size(); ++i) files[i] = keyed[i].file;
}

std::string wideRows(const std::vector<const FileEntry*>& files) {
  std::size_t longest = 0;
  for (const FileEntry* file : files) longest = std::max(longest, file->shownName.size());
  const std::size_t width = longest + 2;
  const std::size_t perRow = std::max<std::size_t>(1, kScreenColumns / width);
  std::string text;
  text.reserve(files.size() * width);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& name = files[i]->shownName;
    text += name;
    const bool rowEnds = (i + 1) % perRow == 0 || i + 1 == files.size();
    // No blanks after the last column: a row never reaches the 80th cell, so
    // it never wraps on its own.
    if (rowEnds) {
      text += '\n';
    } else {
      text.append(width - name.size(), ' ');
    }
  }
  return text;
}

void listOne(const std::string& word, bool byName, bool wide, ShellOutput& out) {
  const ListingRequest request = requestFor(word);
  FolderListing listing = matchingFiles(request, byName);
  if (listing.missing) {
    out.write(cp850::fromUtf8("Pasta não encontrada: ") + request.shownFolder + "\n");
    return;
  }
  if (listing.files.empty()) {
    out.write(cp850::fromUtf8(listing.denied ? "Acesso negado\n" : "Arquivo não encontrado\n"));
    return;
  }
  // The files in the order they are shown; sorting pointers moves no names.
  std::vector<const FileEntry*> shown;
  shown.reserve(listing.files.size());
  for (const FileEntry& file : listing.files) shown.push_back(&file);
  if (byName) sortByName(shown);
  out.write(" Pasta de " + request.shownFolder + "\n\n");
  if (wide) {
    out.write(wideRows(shown));
  } else {
    for (const FileEntry* file : shown) out.write(file->shownName + "\n");
  }
  unsigned long long total = 0;
  for (const auto& file : listing.files) total += file.size;
  out.write("\n" + padLeft(groupedNumber(listing.files.size()), 8) + " arquivo(s)" +
            padLeft(groupedNumber(total), 15) + " bytes\n");
}

}  // namespace

bool matchesNamePattern(std::string_view cp850Pattern, std::string_view hostName) {
  return matchesPattern(patternCodePoints(cp850Pattern), hostNameCodePoints(hostName));
}

std::string groupedNumber(unsigned long long value) {
  std::string digits = std::to_string(value);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += '.';
    grouped += digits[i];
  }
  return grouped;
}

void runDirCommand(const std::vector<CommandWord>& arguments, ShellOutput& out) {
  bool byName = false;
  bool wide = false;
  std::vector<std::string> paths;
  for (const auto& word : arguments) {
    if (!word.quoted && equalsIgnoringCase(word.text, "/on")) {
      byName = true;
    } else if (!word.quoted && equalsIgnoringCase(word.text, "/w")) {
      wide = true;
    } else {
      paths.push_back(word.text);
    }
  }
  if (paths.empty()) paths.emplace_back();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (i > 0) out.write("\n");
    listOne(paths[i], byName, wide, out);
  }
}

}  // namespace vanto
