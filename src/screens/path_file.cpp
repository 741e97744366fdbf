#include "screens/path_file.hpp"

namespace vanto {

std::string romPathFromLine(const std::string& line) {
  if (line.empty() || line.front() != '"' || line.back() != '"') return line;
  if (line.size() == 1) return "";
  return line.substr(1, line.size() - 2);
}

std::string readRomPath(Console& console) {
  if (!console.openRead(kPathFileName)) return "";
  const std::optional<std::string> line = console.readLine();
  console.close();
  return line ? romPathFromLine(*line) : "";
}

void writeRomPath(Console& console, const std::string& romPath) {
  console.openWrite(kPathFileName);
  console.writeQuoted(romPath);
  console.close();
}

}  // namespace vanto
