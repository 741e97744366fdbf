#include "platform/shell/dir_command.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/text/cp850.hpp"
#include "platform/text/host_text.hpp"

namespace vanto {

namespace {

constexpr std::size_t kScreenColumns = 80;

struct FileEntry {
  std::string hostName;
  std::string shownName;  // code page 850
  unsigned long long size = 0;
};

// Case folding for the letters a file name is likely to hold: ASCII and the
// accented Latin letters.
char32_t foldCase(char32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 0x20;
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 0x20;
  if (cp == 0x178) return 0xFF;  // Ÿ
  if (cp >= 0x100 && cp <= 0x17F && cp != 0x130 && cp != 0x131 && cp != 0x138 && cp != 0x149 &&
      cp != 0x17F) {
    // Latin Extended-A pairs its capitals and small letters; the run from
    // U+0139 to U+0148 and from U+0179 on puts the capital on the odd code.
    const bool oddCapitals = (cp >= 0x139 && cp <= 0x148) || cp >= 0x179;
    if (oddCapitals ? (cp % 2 == 1) : (cp % 2 == 0)) return cp + 1;
  }
  return cp;
}

std::u32string foldedHostName(std::string_view hostName) {
  std::u32string folded;
  Utf8StreamDecoder decoder;
  auto sink = [&folded](char32_t cp) { folded += foldCase(cp); };
  decoder.decode(hostName, sink);
  decoder.finish(sink);
  return folded;
}

std::u32string foldedPattern(std::string_view cp850Pattern) {
  std::u32string folded;
  for (char c : cp850Pattern) {
    const auto byte = static_cast<std::uint8_t>(c);
    folded += foldCase(byte < 0x80 ? static_cast<char32_t>(byte) : cp850::toUnicode(byte));
  }
  return folded;
}

bool matchFolded(std::u32string_view pattern, std::u32string_view name) {
  // Greedy match with one point to come back to for the last "*".
  std::size_t p = 0, n = 0;
  std::optional<std::size_t> starAt;
  std::size_t starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == U'*') {
      starAt = p++;
      starName = n;
    } else if (p < pattern.size() &&
               (pattern[p] == U'?' ||
                (pattern[p] == name[n] && name[n] != Utf8StreamDecoder::kInvalid))) {
      ++p;
      ++n;
    } else if (starAt) {
      p = *starAt + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == U'*') ++p;
  return p == pattern.size();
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
    folderPart = error ? std::string(".") : hostNameToCp850(current.string());
  }
  request.shownFolder = folderPart;
  return request;
}

std::optional<std::vector<FileEntry>> matchingFiles(const ListingRequest& request) {
  std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(request.hostFolder.c_str()), closedir);
  if (!folder) return std::nullopt;
  const std::u32string pattern = foldedPattern(request.pattern);
  const bool showHidden = !pattern.empty() && pattern.front() == U'.';
  std::vector<FileEntry> files;
  while (const dirent* entry = readdir(folder.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (name.front() == '.' && !showHidden) continue;
    if (!matchFolded(pattern, foldedHostName(name))) continue;
    struct stat info {};
    if (fstatat(dirfd(folder.get()), entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode)) {
      continue;
    }
    files.push_back(FileEntry{std::string(name), hostNameToCp850(name),
                              static_cast<unsigned long long>(info.st_size)});
  }
  return files;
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
  auto files = matchingFiles(request);
  if (!files || files->empty()) {
    out.write(cp850::fromUtf8("Arquivo não encontrado\n"));
    return;
  }
  if (byName) {
    std::sort(files->begin(), files->end(), [](const FileEntry& a, const FileEntry& b) {
      return nameLessIgnoringCase(a.hostName, b.hostName);
    });
  }
  out.write(" Pasta de " + request.shownFolder + "\n\n");
  if (wide) {
    out.write(wideRows(*files));
  } else {
    for (const auto& file : *files) out.write(file.shownName + "\n");
  }
  unsigned long long total = 0;
  for (const auto& file : *files) total += file.size;
  out.write("\n" + padLeft(groupedNumber(files->size()), 8) + " arquivo(s)" +
            padLeft(groupedNumber(total), 15) + " bytes\n");
}

}  // namespace

bool matchesNamePattern(std::string_view cp850Pattern, std::string_view hostName) {
  return matchFolded(foldedPattern(cp850Pattern), foldedHostName(hostName));
}

bool nameLessIgnoringCase(std::string_view a, std::string_view b) {
  const std::u32string foldedA = foldedHostName(a);
  const std::u32string foldedB = foldedHostName(b);
  if (foldedA != foldedB) return foldedA < foldedB;
  return a < b;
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
