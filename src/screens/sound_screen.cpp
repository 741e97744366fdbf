#include <string>

#include "core/settings_header.hpp"
#include "input/hit_box.hpp"
#include "platform/text/cp850.hpp"
#include "screens/prompt_echo.hpp"
#include "screens/screens.hpp"
#include "screens/sound_args.hpp"

namespace vanto {

namespace {

const std::string kYes = cp850::fromUtf8("■SIM");
const std::string kNo = cp850::fromUtf8("■NAO");
const std::string kInverted = cp850::fromUtf8("■INVERTIDO");
const std::string kSoundRow = cp850::fromUtf8("Ativar som ?           ■SIM  ■NAO");
const std::string kStereoRow = cp850::fromUtf8("Som STEREO ?           ■SIM  ■NAO  ■INVERTIDO");
const std::string kVolumeRow = cp850::fromUtf8("Volume                 ■ALTERAR");
const std::string kContinue = cp850::fromUtf8("■CONTINUAR");
const std::string kVolumePrompt = cp850::fromUtf8("Volume do som (0-15) ");
const std::string kVolumePromptBlank = cp850::fromUtf8("Volume do som (0-15)               ");

constexpr int kSelected = 15;
constexpr int kUnselected = 8;

constexpr HitBox kSoundYesBox = markBox(5, 25);
constexpr HitBox kSoundNoBox = markBox(5, 31);
constexpr HitBox kStereoYesBox = markBox(7, 25);
constexpr HitBox kStereoNoBox = markBox(7, 31);
constexpr HitBox kStereoInvertedBox = markBox(7, 37);
constexpr HitBox kVolumeBox = markBox(9, 25);
constexpr HitBox kContinueBox = irregular_boxes::kSoundContinue;

void printAt(Console& console, int row, int column, int colour, const std::string& text) {
  console.locate(row, column);
  console.setTextColor(colour);
  console.printLine(text);
}

void drawLayout(Console& console) {
  drawSettingsHeader(console, MenuItem::Sound);
  printAt(console, 5, 2, 15, kSoundRow);
  printAt(console, 5, 31, kUnselected, kNo);
  printAt(console, 7, 2, 15, kStereoRow);
  printAt(console, 7, 31, kUnselected, kNo);
  printAt(console, 7, 37, kUnselected, kInverted);
  printAt(console, 9, 2, 15, kVolumeRow);
  printAt(console, 11, 25, 14, kContinue);
}

// The volume as row 9 shows it, in parentheses from column 10. It keeps to the
// cells before "■ALTERAR": drawn on every pass of the loop, a longer one would
// run over that mark and "■CONTINUAR" below it, so it shows its start and "...".
// The command line takes it whole.
constexpr std::size_t kShownVolumeCells = 14;  // columns 10 to 23

std::string parenthesised(const std::string& volume) {
  const std::string whole = "(" + volume + ")";
  if (whole.size() <= kShownVolumeCells) return whole;
  return "(" + volume.substr(0, kShownVolumeCells - 5) + "...)";
}

void askVolume(Console& console, std::string& volumeSetting) {
  const std::string previous = volumeSetting;
  console.locate(13, 2);
  console.setTextColor(2);
  volumeSetting = console.inputLine(kVolumePrompt, PromptForm::B);
  console.locate(13, 2);
  console.setTextColor(0);
  console.printLine(
      blankCovering(kVolumePromptBlank, echoCells(kVolumePrompt, PromptForm::B, volumeSetting)));
  if (!previous.empty()) {
    // The loop prints the volume over the old one; a shorter or an empty entry
    // would leave the tail of the old text standing, so the old one goes first.
    printAt(console, 9, 10, 0, std::string(parenthesised(previous).size(), ' '));
  }
}

}  // namespace

Screen runSoundScreen(Console& console, ProgramState& state) {
  state.settings.soundArgs = "";
  drawLayout(console);
  std::string soundSetting = "on";
  std::string stereoSetting = "on";

  for (;;) {
    state.mouse(3);
    const MouseState sample = state.mouse.state();

    if (kSoundYesBox.hitBy(sample)) {
      soundSetting = "on";
      printAt(console, 5, 31, kUnselected, kNo);
      printAt(console, 5, 25, kSelected, kYes);
    }
    if (kSoundNoBox.hitBy(sample)) {
      soundSetting = "off";
      printAt(console, 5, 31, kSelected, kNo);
      printAt(console, 5, 25, kUnselected, kYes);
    }
    if (kStereoYesBox.hitBy(sample)) {
      stereoSetting = "on";
      printAt(console, 7, 31, kUnselected, kNo);
      printAt(console, 7, 25, kSelected, kYes);
      printAt(console, 7, 37, kUnselected, kInverted);
    }
    if (kStereoNoBox.hitBy(sample)) {
      stereoSetting = "off";
      printAt(console, 7, 31, kSelected, kNo);
      printAt(console, 7, 25, kUnselected, kYes);
      printAt(console, 7, 37, kUnselected, kInverted);
    }
    if (kStereoInvertedBox.hitBy(sample)) {
      stereoSetting = "inv";
      printAt(console, 7, 31, kUnselected, kNo);
      printAt(console, 7, 25, kUnselected, kYes);
      printAt(console, 7, 37, kSelected, kInverted);
    }
    if (kVolumeBox.hitBy(sample)) askVolume(console, state.volumeSetting);
    if (kContinueBox.hitBy(sample)) break;

    if (!state.volumeSetting.empty()) {
      console.setTextColor(2);
      console.locate(9, 10);
      console.printLine(parenthesised(state.volumeSetting));
    }
  }

  state.settings.soundArgs = buildSoundArgs(soundSetting, stereoSetting, state.volumeSetting);
  console.setTextColor(15);
  return Screen::MainMenu;
}

}  // namespace vanto
