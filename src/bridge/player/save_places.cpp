/*
 * Picks the path of each of a game's files, beside the ROM or in the player's saves folder. The
 * constructor tests the ROM's folder once and keeps the answer, while single files are looked up
 * again at each call. writeTo and readFrom both fall back on target, and only writeTo creates the
 * saves folder.
 */
#include "bridge/player/save_places.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "bridge/player/battery_save.hpp"

namespace nirk::player {
namespace {

bool exists(const std::string& path) {
  // lstat does not follow links, so a link whose target is gone still counts as existing.
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  const passwd* user = ::getpwuid(::getuid());
  return user && user->pw_dir ? user->pw_dir : "/";
}

}  // namespace

std::string savesFolderPath() {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string base = data && data[0] == '/' ? data : homeFolder() + "/.local/share";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  // "/data//" gives "/data/vanto/saves/", and "/" gives "/vanto/saves/" without a doubled slash.
  return (base == "/" ? "" : base) + "/vanto/saves/";
}

SavePlaces::SavePlaces(const std::string& romPath)
    : romPath_(romPath),
      savesFolder_(savesFolderPath()),
      romName_(std::filesystem::path(romPath).stem().string()) {
  // A bare file name has an empty parent, tested below as the current folder.
  const std::string folder = std::filesystem::path(romPath).parent_path().string();
  // A folder the player may not add to: the files it has may still be
  // written, each in its place, but new ones go elsewhere.
  besideRom_ = ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

std::string SavePlaces::target(const std::string& ending) const {
  std::string beside = besideRom(romPath_, ending);
  // access fails for a missing file too, so only an existing writable one keeps its place in a
  // read-only folder.
  if (besideRom_ || ::access(beside.c_str(), W_OK) == 0) return beside;
  return savesFolder_ + romName_ + ending;
}

std::string SavePlaces::writeTo(const std::string& ending) const {
  std::string file = target(ending);
  if (file.starts_with(savesFolder_) && !exists(savesFolder_)) {
    // Made private to the player: the saves are the player's own.
    std::error_code ignored;
    std::filesystem::create_directories(savesFolder_, ignored);
    ::chmod(savesFolder_.c_str(), 0700);
  }
  return file;
}

std::string SavePlaces::readFrom(const std::string& ending) const {
  std::string beside = besideRom(romPath_, ending);
  if (exists(beside)) return beside;
  std::string saved = savesFolder_ + romName_ + ending;
  if (exists(saved)) return saved;
  // With neither file there, this gives the path writeTo would, without making the folder.
  return target(ending);
}

}  // namespace nirk::player
