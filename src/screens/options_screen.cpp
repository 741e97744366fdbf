// The advanced options screen: four values typed at prompts and eight yes/no
// settings, turned into the option switches of the emulator's command line.

#include <string>

#include "core/settings_header.hpp"
#include "input/hit_box.hpp"
#include "platform/text/cp850.hpp"
#include "screens/options_rows.hpp"
#include "screens/prompt_echo.hpp"
#include "screens/screens.hpp"

namespace vanto {
namespace {

constexpr int kChoiceColumn = 51;  // "■Alterar" and "■SIM"
constexpr int kNoColumn = 59;      // "■NAO"
constexpr int kPromptColumn = 64;  // where a value prompt opens
constexpr int kLastColumn = 80;
constexpr int kRowTextColumns = 50;  // a space and the label, up to column 50
constexpr int kDoneRow = 22;
constexpr int kDoneColumn = 7;
constexpr int kSelectedColour = kYellow;
constexpr int kUnselectedColour = kLightGrey;
constexpr int kPromptColour = kGreen;

std::string rowLine(const char* label, const char* choiceText) {
  std::string line = " " + cp850::fromUtf8(label);
  line.resize(kRowTextColumns, ' ');
  return line + cp850::fromUtf8(choiceText);
}

void drawLayout(Console& console) {
  drawSettingsHeader(console, MenuItem::Options);
  console.setTextColor(kWhite);
  console.locate(5, 1);
  console.printLine(cp850::fromUtf8("Configurações avançadas(Padrões):"));
  console.setTextColor(kUnselectedColour);
  console.locate(7, 1);
  for (const ValueRow& row : kValueRows) console.printLine(rowLine(row.label, "■Alterar"));
  for (const ChoiceRow& row : kChoiceRows) console.printLine(rowLine(row.label, "■SIM    ■NAO"));
  console.setTextColor(kWhite);
  console.locate(kDoneRow, 1);
  console.printLine(cp850::fromUtf8("      ■ CONCLUIDO"));
}

void drawMark(Console& console, int row, int column, int colour) {
  console.locate(row, column);
  console.setTextColor(colour);
  console.printLine(cp850::fromUtf8("■"));
}

void drawAnswer(Console& console, int row, YesNoChoice choice) {
  const bool yes = choice == YesNoChoice::yes;
  drawMark(console, row, kChoiceColumn, yes ? kSelectedColour : kUnselectedColour);
  drawMark(console, row, kNoColumn, yes ? kUnselectedColour : kSelectedColour);
}

// Draws an option row again as it stands: its label and marks, and the answer a
// yes/no row has. A value row keeps what its own prompt left from kPromptColumn on.
void redrawRow(Console& console, int row, const AdvancedOptions& options) {
  for (const ValueRow& value : kValueRows) {
    if (value.row != row) continue;
    std::string line = rowLine(value.label, "■Alterar");
    line.resize(kPromptColumn - 1, ' ');
    console.setTextColor(kUnselectedColour);
    console.locate(row, 1);
    console.printText(line);
  }
  for (const ChoiceRow& choice : kChoiceRows) {
    if (choice.row != row) continue;
    std::string line = rowLine(choice.label, "■SIM    ■NAO");
    line.resize(kLastColumn, ' ');
    console.setTextColor(kUnselectedColour);
    console.locate(row, 1);
    console.printText(line);
    if (options.*choice.field != YesNoChoice::unset)
      drawAnswer(console, row, options.*choice.field);
  }
}

void promptValue(Console& console, const ValueRow& row, AdvancedOptions& options) {
  // The prompt and the typed text stay on the row as the value's only display;
  // blank what an earlier entry left there so a shorter entry does not show
  // the tail of the longer one.
  console.locate(row.row, kPromptColumn);
  console.printText(std::string(kLastColumn - kPromptColumn + 1, ' '));
  console.locate(row.row, kPromptColumn);
  console.setTextColor(kPromptColour);
  const std::string prompt = cp850::fromUtf8(row.prompt);
  options.*row.field = console.inputLine(prompt, PromptForm::B);

  // A value too long for the row ran on from column 1 of the rows below, over
  // their labels and marks: those rows come back, and the row keeps what fits.
  const int rowsBelow =
      rowsRunOnto(kPromptColumn, echoCells(prompt, PromptForm::B, options.*row.field));
  for (int below = 1; below <= rowsBelow; ++below) {
    redrawRow(console, row.row + below, options);
  }
}

void answer(Console& console, const ChoiceRow& row, YesNoChoice choice, AdvancedOptions& options) {
  drawAnswer(console, row.row, choice);
  options.*row.field = choice;
}

}  // namespace

Screen runOptionsScreen(Console& console, ProgramState& state) {
  state.settings.optionArgs = "";
  AdvancedOptions options;
  drawLayout(console);

  const HitBox doneBox = markBox(kDoneRow, kDoneColumn);
  for (;;) {
    state.mouse(3);
    const MouseState pointer = state.mouse.state();
    for (const ValueRow& row : kValueRows) {
      if (markBox(row.row, kChoiceColumn).hitBy(pointer)) promptValue(console, row, options);
    }
    for (const ChoiceRow& row : kChoiceRows) {
      if (markBox(row.row, kChoiceColumn).hitBy(pointer)) {
        answer(console, row, YesNoChoice::yes, options);
      }
      if (markBox(row.row, kNoColumn).hitBy(pointer))
        answer(console, row, YesNoChoice::no, options);
    }
    if (doneBox.hitBy(pointer)) break;
  }

  state.settings.optionArgs = optionArgsFor(options);
  return Screen::MainMenu;
}

}  // namespace vanto
