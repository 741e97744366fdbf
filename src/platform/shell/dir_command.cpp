#include "platform/shell/dir_command.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/text/cp850.hpp"
#include "platform/text/host_text.hpp"
#include "platform/text/name_pattern.hpp"

namespace vanto {

namespace {

constexpr std::size_t kScreenColumns = 80;

struct FileEntry {
  std::string hostName;
  std::string shownName;      // code page 850
  std::u32string codePoints;  // the host name as the pattern saw it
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
    if (stat(hostWord(word).c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
      folderPart = word;
      request.pattern.clear();
    }
  }
  if (request.pattern.empty()) request.pattern = "*";
  request.hostFolder = folderPart.empty() ? "." : hostWord(folderPart);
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
  std::vector<FileEntry> files;
  bool denied = false;   // the folder, or a matching entry in it, may not be read
  bool missing = false;  // there is no such folder
};

// nameSortKey of the name the code points were decoded from, in an order
// compared a byte at a time: each folded code point as four bytes, most
// significant first.
std::string sortKey(const std::u32string& codePoints) {
  std::string bytes(codePoints.size() * 4, '\0');
  for (std::size_t i = 0; i < codePoints.size(); ++i) {
    const auto point = static_cast<std::uint32_t>(foldCase(codePoints[i]));
    for (int b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<char>(point >> (24 - 8 * b));
  }
  return bytes;
}

bool isDenial(int error) {
  return error == EACCES || error == EPERM;
}

FolderListing matchingFiles(const ListingRequest& request) {
  FolderListing listing;
  std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(request.hostFolder.c_str()), closedir);
  if (!folder) {
    listing.denied = isDenial(errno);
    listing.missing = errno == ENOENT || errno == ENOTDIR;
    return listing;
  }
  const std::u32string pattern = patternCodePoints(request.pattern);
  const bool showHidden = !pattern.empty() && pattern.front() == U'.';
  while (const dirent* entry = readdir(folder.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (name.front() == '.' && !showHidden) continue;
    std::u32string codePoints = hostNameCodePoints(name);
    if (!matchesPattern(pattern, codePoints)) continue;
    struct stat info {};
    if (fstatat(dirfd(folder.get()), entry->d_name, &info, 0) != 0) {
      // A folder that may be read but not searched names its files and hides the rest.
      if (isDenial(errno)) listing.denied = true;
      continue;
    }
    if (!S_ISREG(info.st_mode)) continue;
    listing.files.push_back(FileEntry{std::string(name), hostNameToOutputCells(name),
                                      std::move(codePoints),
                                      static_cast<unsigned long long>(info.st_size)});
  }
  return listing;
}

std::string wideRows(const std::vector<FileEntry>& files) {
  std::size_t longest = 0;
  for (const auto& file : files) longest = std::max(longest, file.shownName.size());
  const std::size_t width = longest + 2;
  const std::size_t perRow = std::max<std::size_t>(1, kScreenColumns / width);
  std::string text;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& name = files[i].shownName;
    text += name;
    const bool rowEnds = (i + 1) % perRow == 0 || i + 1 == files.size();
    // No blanks after the last column: a row never reaches the 80th cell, so
    // it never wraps on its own.
    text += rowEnds ? std::string("\n") : std::string(width - name.size(), ' ');
  }
  return text;
}

void listOne(const std::string& word, bool byName, bool wide, ShellOutput& out) {
  const ListingRequest request = requestFor(word);
  FolderListing listing = matchingFiles(request);
  if (listing.missing) {
    out.write(cp850::fromUtf8("Pasta não encontrada: ") + request.shownFolder + "\n");
    return;
  }
  if (listing.files.empty()) {
    out.write(cp850::fromUtf8(listing.denied ? "Acesso negado\n" : "Arquivo não encontrado\n"));
    return;
  }
  if (byName) {
    // The order of nameLessIgnoringCase, with each name folded once: a folder
    // of thousands of ROMs sorts in milliseconds.
    struct Keyed {
      std::string key;
      std::size_t index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(listing.files.size());
    for (std::size_t i = 0; i < listing.files.size(); ++i) {
      keyed.push_back({sortKey(listing.files[i].codePoints), i});
    }
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
      if (const int order = a.key.compare(b.key)) return order < 0;
      return listing.files[a.index].hostName < listing.files[b.index].hostName;
    });
    std::vector<FileEntry> sorted;
    sorted.reserve(keyed.size());
    for (const Keyed& k : keyed) sorted.push_back(std::move(listing.files[k.index]));
    listing.files = std::move(sorted);
  }
  out.write(" Pasta de " + request.shownFolder + "\n\n");
  if (wide) {
    out.write(wideRows(listing.files));
  } else {
    for (const auto& file : listing.files) out.write(file.shownName + "\n");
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
