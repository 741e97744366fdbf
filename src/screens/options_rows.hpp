#pragma once
// The twelve rows of the advanced options screen: four typed values and eight
// yes/no settings, each with its label and the emulator switch it turns into.

#include <array>
#include <string>

#include "screens/yes_no_choice.hpp"

namespace vanto {

// What the user set on one visit of the advanced options screen.
struct AdvancedOptions {
  std::string vblankFrequency;
  std::string vblankPeriod;
  std::string refreshPeriod;
  std::string gameGenieCode;
  YesNoChoice waitForRefresh = YesNoChoice::unset;
  YesNoChoice checkRomCrc = YesNoChoice::unset;
  YesNoChoice bgCaptureMode = YesNoChoice::unset;
  YesNoChoice twoPlayersSgb = YesNoChoice::unset;
  YesNoChoice twoPlayersJoystick = YesNoChoice::unset;
  YesNoChoice useJoystick = YesNoChoice::unset;
  YesNoChoice useSuperGameBoy = YesNoChoice::unset;
  YesNoChoice useGameBoyColor = YesNoChoice::unset;
};

// A row whose value is typed at a prompt; the switch is followed by the value.
struct ValueRow {
  int row;
  const char* label;   // UTF-8
  const char* prompt;  // UTF-8, may be empty
  const char* switchText;
  std::string AdvancedOptions::*field;
};

// A row answered with a click on "■SIM" or "■NAO"; the switch is passed only
// when the answer is `switchingState`.
struct ChoiceRow {
  int row;
  const char* label;  // UTF-8
  const char* switchText;
  YesNoChoice switchingState;
  YesNoChoice AdvancedOptions::*field;
};

extern const std::array<ValueRow, 4> kValueRows;    // rows 7 to 10
extern const std::array<ChoiceRow, 8> kChoiceRows;  // rows 11 to 18

// The switches for `options`, value rows first, each group in row order.
std::string optionArgsFor(const AdvancedOptions& options);

}  // namespace vanto
