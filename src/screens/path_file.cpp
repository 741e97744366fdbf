#include "screens/path_file.hpp"

#include "platform/text/cp850.hpp"

namespace vanto {

namespace {

const std::string kLineCut =
    cp850::fromUtf8("path.cfg: a primeira linha passa de " + std::to_string(kLineLimit) +
                    " bytes; o resto dela foi ignorado");
const std::string kNulByte =
    cp850::fromUtf8("path.cfg: a primeira linha tem um byte nulo; o caminho foi ignorado");

// The codes that path.cfg's one line cannot carry: a NUL ends a name for the
// host, and a line end would split the line, so that the next read would find a
// directory cut short.
constexpr char kCodesNoLineCarries[] = {'\0', '\n', '\r'};

std::string unstorableNote(char code) {
  return "path.cfg não foi gravado: o caminho tem o código " +
         std::to_string(static_cast<unsigned char>(code)) + ", que o arquivo não guarda";
}

}  // namespace

std::string romPathFromLine(const std::string& line) {
  if (line.empty() || line.front() != '"' || line.back() != '"') return line;
  if (line.size() == 1) return "";
  return line.substr(1, line.size() - 2);
}

RomPathFile readRomPath(Console& console) {
  std::optional<std::string> line;
  try {
    if (!console.openRead(kPathFileName)) return {};
    line = console.readLine();
    console.close();
  } catch (const PlatformError& error) {
    // A path.cfg that is no regular file or that may not be read names no
    // directory; the screen says why and goes on.
    console.close();
    return {std::nullopt, cp850::fromUtf8(error.message)};
  }
  if (!line) return {};
  RomPathFile file;
  if (line->size() > kLineLimit) {
    line->resize(kLineLimit);
    file.problem = kLineCut;
  }
  if (line->find('\0') != std::string::npos) return {std::nullopt, kNulByte};
  file.romPath = romPathFromLine(*line);
  return file;
}

void writeRomPath(Console& console, const std::string& romPath) {
  for (const char code : kCodesNoLineCarries) {
    if (romPath.find(code) != std::string::npos) throw PlatformError{unstorableNote(code)};
  }
  console.openWrite(kPathFileName);
  console.writeQuoted(romPath);
  console.close();
}

}  // namespace vanto
