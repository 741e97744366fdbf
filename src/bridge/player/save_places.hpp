#pragma once
// Where a game's own files go: its battery save, its states and its
// screenshots. Beside the ROM ("dir/GAME.sav" for "dir/GAME.gb") first, so
// that saves made there carry over; where the ROM's folder takes no new file
// (a CD, a network share, /usr/share/games), in the player's saves folder,
// $XDG_DATA_HOME/vanto/saves/ (~/.local/share/vanto/saves/ by default), under
// the ROM's file name.

#include <string>

namespace nirk::player {

class SavePlaces {
 public:
  // Looks once at the ROM's folder.
  explicit SavePlaces(const std::string& romPath);

  // Where the game's file with `ending` (".sav", ".ss1", "-0.png") is written:
  // beside the ROM when one is there that may be written, or when the folder
  // takes new files; else in the saves folder.
  std::string writeTo(const std::string& ending) const;
  // Where it is read: beside the ROM when one lies there, else in the saves
  // folder when one lies there, else where it would be written.
  std::string readFrom(const std::string& ending) const;

  // Whether new files go to the saves folder, and that folder (with its
  // closing "/"), made when it is first needed.
  bool inSavesFolder() const { return !besideRom_; }
  const std::string& savesFolder() const { return savesFolder_; }

 private:
  std::string target(const std::string& ending) const;

  std::string romPath_;
  std::string savesFolder_;
  std::string romName_;  // the ROM's file name without its extension
  bool besideRom_ = true;
};

// $XDG_DATA_HOME/vanto/saves/, or ~/.local/share/vanto/saves/ where it is not
// set (or not a full path, which the standard says to ignore).
std::string savesFolderPath();

}  // namespace nirk::player
