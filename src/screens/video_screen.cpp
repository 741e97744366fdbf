// The video screen: one of six display modes and a background picture file,
// turned into the video switches of the emulator's command line.

#include "screens/video_screen.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "core/settings_header.hpp"
#include "input/hit_box.hpp"
#include "platform/text/cp850.hpp"
#include "screens/prompt_echo.hpp"
#include "screens/screens.hpp"

namespace vanto {
namespace {

struct VideoMode {
  char digit;
  const char* lineText;  // UTF-8
  // 24 characters each, so a label always covers the one shown before it.
  const char* label;
  HitBox box;
};

// The boxes of rows 11 and 12, and the background box below them, are of the
// few that do not follow markBox.
const std::array<VideoMode, 6> kModes{{
    {'0', "320x200 Com GIF de fundo (PADRÃO)", "320x200 Com GIF de fundo", markBox(7, 7)},
    {'1', "320x200 Sem GIF de fundo", "320x200 Sem GIF de fundo", markBox(8, 7)},
    {'2', "360x144", "360x144                 ", markBox(9, 7)},
    {'3', "180x144", "180x144                 ", markBox(10, 7)},
    {'4', "256x200 Com GIF de fundo", "256x200 Com GIF de fundo", irregular_boxes::kVideoMode4},
    {'5', "256x200 Sem GIF de fundo", "256x200 Sem GIF de fundo", irregular_boxes::kVideoMode5},
}};
constexpr HitBox kBackgroundBox = irregular_boxes::kVideoBackground;
constexpr HitBox kDoneBox = markBox(22, 7);

constexpr int kFirstModeRow = 7;
constexpr int kBackgroundRow = 14;
constexpr int kDoneRow = 22;
constexpr int kLabelRow = 5;
constexpr int kLabelColumn = 16;
constexpr int kFileRow = 16;
constexpr int kFileColumn = 15;
constexpr int kPromptRow = 18;
constexpr int kPromptColumn = 7;
constexpr int kLastColumn = 80;
constexpr int kChoiceColour = kGreen;
const std::string kBackgroundPrompt = "GIF de fundo (EX: c:\\nirk.gif)";
// The prompt and room for a typed name: it blanks columns 7 to 68.
const std::string kBackgroundPromptBlank = blankCovering(kBackgroundPrompt, 62);

void drawLayout(Console& console) {
  drawSettingsHeader(console, MenuItem::Video);
  console.setTextColor(kLightGrey);
  console.locate(kLabelRow, 1);
  console.printLine("Modo de Video:");
  console.setTextColor(kYellow);
  console.locate(kFirstModeRow, 1);
  for (const VideoMode& mode : kModes) {
    console.printLine(cp850::fromUtf8(std::string("      ■  ") + mode.lineText));
  }
  console.locate(kBackgroundRow, 1);
  console.printLine(cp850::fromUtf8("      ■  Trocar GIF de fundo"));
  console.setTextColor(kLightGrey);
  console.locate(kFileRow, 1);
  console.printLine("GIF de fundo:");
  // Drawn last, so the screen is left in colour 15: the background prompt
  // appears in whatever colour is current.
  console.setTextColor(kWhite);
  console.locate(kDoneRow, 1);
  console.printLine(cp850::fromUtf8("      ■ CONCLUIDO"));
}

void chooseMode(Console& console, const VideoMode& mode, std::string& videoMode) {
  videoMode = std::string(1, mode.digit);
  console.locate(kLabelRow, kLabelColumn);
  console.setTextColor(kChoiceColour);
  console.printLine(mode.label);
}

// `text` followed by blanks up to the end of the screen row on which it, or the
// `covered` characters shown there before it, end when printed from `column`:
// nothing of an earlier, longer text stays, even one that ran onto the next row.
std::string padToRowEnd(std::string text, std::size_t covered, int column) {
  const std::size_t start = static_cast<std::size_t>(column - 1);
  const std::size_t used = start + std::max(text.size(), covered);
  const std::size_t rowEnd = (used + kLastColumn - 1) / kLastColumn * kLastColumn;
  text.resize(rowEnd - start, ' ');
  return text;
}

}  // namespace

void promptBackgroundFile(Console& console, ProgramState& state) {
  // What row 16 may show from an earlier prompt of this visit (blank cells when
  // the name is kept from an earlier visit).
  const std::size_t shownBefore = state.backgroundFile.size();
  console.locate(kPromptRow, kPromptColumn);
  state.backgroundFile = console.inputLine(kBackgroundPrompt, PromptForm::A);

  console.locate(kFileRow, kFileColumn);
  console.setTextColor(kChoiceColour);
  console.printLine(padToRowEnd(state.backgroundFile, shownBefore, kFileColumn));

  // Printed in colour 0 the prompt and the echoed name vanish.
  console.setTextColor(kBlack);
  console.locate(kPromptRow, kPromptColumn);
  console.printLine(blankCovering(
      kBackgroundPromptBlank, echoCells(kBackgroundPrompt, PromptForm::A, state.backgroundFile)));
  console.setTextColor(kLightGrey);
}

Screen runVideoScreen(Console& console, ProgramState& state) {
  state.settings.videoArgs = "";
  std::string videoMode = "0";
  drawLayout(console);

  for (;;) {
    state.mouse(3);
    const MouseState pointer = state.mouse.state();
    for (const VideoMode& mode : kModes) {
      if (mode.box.hitBy(pointer)) chooseMode(console, mode, videoMode);
    }
    if (kBackgroundBox.hitBy(pointer)) promptBackgroundFile(console, state);
    if (kDoneBox.hitBy(pointer)) break;
  }

  if (videoMode != "0") state.settings.videoArgs += " -video " + videoMode;
  if (!state.backgroundFile.empty())
    state.settings.videoArgs += " -background " + state.backgroundFile;
  return Screen::MainMenu;
}

}  // namespace vanto
