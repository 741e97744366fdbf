#include "screens/path_file.hpp"

#include "platform/text/cp850.hpp"

namespace vanto {

namespace {

const std::string kLineCut =
    cp850::fromUtf8("path.cfg: a primeira linha passa de " + std::to_string(kLineLimit) +
                    " bytes; o resto dela foi ignorado");
const std::string kNulByte =
    cp850::fromUtf8("path.cfg: a primeira linha tem um byte nulo; o caminho foi ignorado");

}  // namespace

std::string romPathFromLine(const std::string& line) {
  if (line.empty() || line.front() != '"' || line.back() != '"') return line;
  if (line.size() == 1) return "";
  return line.substr(1, line.size() - 2);
}

RomPathFile readRomPath(Console& console) {
  if (!console.openRead(kPathFileName)) return {};
  std::optional<std::string> line = console.readLine();
  console.close();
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
  console.openWrite(kPathFileName);
  console.writeQuoted(romPath);
  console.close();
}

}  // namespace vanto
