#include <string>
#include <vector>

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

// One "■" item of a choice row: the choice it stands for, the column it is drawn
// at and its text. Its hit box is the mark's own (markBox).
struct ChoiceMark {
  SoundChoice choice;
  int column;
  const std::string* text;
};

// A row of choices. A click on a mark sets the row's choice and draws its marks
// again, the chosen one bright, in the order the row lists them: "■NAO" first,
// as the screen has always redrawn them. The marks never overlap, so the order
// they are tested in makes no difference.
struct ChoiceRow {
  int row;
  std::vector<ChoiceMark> marks;
};

const ChoiceRow kSoundChoices{5, {{SoundChoice::off, 31, &kNo}, {SoundChoice::on, 25, &kYes}}};
const ChoiceRow kStereoChoices{7,
                               {{SoundChoice::off, 31, &kNo},
                                {SoundChoice::on, 25, &kYes},
                                {SoundChoice::inverted, 37, &kInverted}}};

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
  std::string whole = "(" + volume + ")";
  if (whole.size() <= kShownVolumeCells) return whole;
  return "(" + volume.substr(0, kShownVolumeCells - 5) + "...)";
}

// The row's choice after this poll, and its marks drawn again when one was hit.
void pollChoiceRow(Console& console, const ChoiceRow& row, const MouseState& sample,
                   SoundChoice& setting) {
  for (const ChoiceMark& hit : row.marks) {
    if (!markBox(row.row, hit.column).hitBy(sample)) continue;
    setting = hit.choice;
    for (const ChoiceMark& mark : row.marks) {
      printAt(console, row.row, mark.column, mark.choice == setting ? kSelected : kUnselected,
              *mark.text);
    }
  }
}

void askVolume(Console& console, std::string& volumeSetting) {
  const std::string previous = volumeSetting;
  console.locate(13, 2);
  console.setTextColor(kGreen);
  volumeSetting = console.inputLine(kVolumePrompt, PromptForm::B);
  console.locate(13, 2);
  console.setTextColor(kBlack);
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
  SoundChoice soundSetting = SoundChoice::on;
  SoundChoice stereoSetting = SoundChoice::on;

  for (;;) {
    state.mouse(3);
    const MouseState sample = state.mouse.state();

    pollChoiceRow(console, kSoundChoices, sample, soundSetting);
    pollChoiceRow(console, kStereoChoices, sample, stereoSetting);
    if (kVolumeBox.hitBy(sample)) askVolume(console, state.volumeSetting);
    if (kContinueBox.hitBy(sample)) break;

    if (!state.volumeSetting.empty()) {
      console.setTextColor(kGreen);
      console.locate(9, 10);
      console.printLine(parenthesised(state.volumeSetting));
    }
  }

  state.settings.soundArgs = buildSoundArgs(soundSetting, stereoSetting, state.volumeSetting);
  console.setTextColor(kWhite);
  return Screen::MainMenu;
}

}  // namespace vanto
