#pragma once
// How Nirk's command line turns into mGBA's: the ROM argument first, then Nirk's
// switches, each mapped to mGBA's equivalent where there is one and named as
// unsupported where there is not. Pure: no files, no processes.

#include <string>
#include <vector>

namespace nirk {

struct MgbaPlan {
  std::string rom;                       // the ROM argument as given (a file or a pattern)
  std::vector<std::string> options;      // mGBA's options, before the ROM
  std::string cheatCode;                 // a Game Genie code for the cheats file, or ""
  std::vector<std::string> unsupported;  // Nirk switches mGBA has no equivalent for
  std::vector<std::string> problems;     // missing or bad values, unknown switches
  int scaleFromVideo = 0;                // the window scale a -video asked for, or 0
};

// `args` are the bridge's arguments without the program name. Without a
// usable -video, mGBA gets the window scale `scaleWithoutVideo` (0: none).
MgbaPlan planMgbaRun(const std::vector<std::string>& args, int scaleWithoutVideo = 0);

// The mapping as the usage shows it: one row a Nirk switch (or form of it) and
// what mGBA gets.
struct MappingRow {
  std::string nirk;
  std::string mgba;
};
std::vector<MappingRow> mappingRows();

// Nirk's switches that mGBA has no equivalent for.
std::vector<std::string> switchesWithoutEquivalent();

// The volume mGBA is given for Nirk's volume 0..15: Nirk's default 10 is mGBA's
// default loudness, 256.
int mgbaVolumeFor(int nirkVolume);

// The window scale for Nirk's video modes 1..5, or 0 for a mode with none.
int mgbaScaleFor(int videoMode);

}  // namespace nirk
