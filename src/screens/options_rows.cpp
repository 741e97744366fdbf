/*
 * Turns the answers of the options screen into emulator arguments by walking two tables, whose
 * member pointers tie each screen row to its field in AdvancedOptions. A setting added to either
 * table needs no change in the loops.
 */
#include "screens/options_rows.hpp"

namespace vanto {

using enum YesNoChoice;

// Array order decides the order of the arguments; `row` plays no part in building them.
const std::array<ValueRow, 4> kValueRows{{
    {7, "Frequencia do refresh VBLANK (60Hz)", "Hz ", " -ifreq ",
     &AdvancedOptions::vblankFrequency},
    {8, "Periodo de interrupção do VBLANK (69905 Ciclos)", "Ciclos ", " -vp ",
     &AdvancedOptions::vblankPeriod},
    {9, "Periodo de interrupção do REFRESH (0)", "", " -up ", &AdvancedOptions::refreshPeriod},
    {10, "GameGenie", "", " -cheat ", &AdvancedOptions::gameGenieCode},
}};

// Each switch turns away from the emulator's default, so `unset` never emits one:
// it stands for the default answer of its row.
const std::array<ChoiceRow, 8> kChoiceRows{{
    {11, "Espera do REFRESH", " -nodelay ", no, &AdvancedOptions::waitForRefresh},
    {12, "Verificar CRC da rom", " -nocrc ", no, &AdvancedOptions::checkRomCrc},
    {13, "Modo de Captura BG", " -csw ", yes, &AdvancedOptions::bgCaptureMode},
    {14, "2 Jogadores, SGB", " -2p ", yes, &AdvancedOptions::twoPlayersSgb},
    {15, "2 Jogadores, 1 no Joystick", " -2pk ", yes, &AdvancedOptions::twoPlayersJoystick},
    {16, "Usar Joystick", " -nojoy ", no, &AdvancedOptions::useJoystick},
    {17, "Usar Super GameBoy", " -nosgb ", no, &AdvancedOptions::useSuperGameBoy},
    {18, "Usar GameBoy Color", " -nocgb ", no, &AdvancedOptions::useGameBoyColor},
}};

std::string optionArgsFor(const AdvancedOptions& options) {
  std::string args;
  for (const ValueRow& row : kValueRows) {
    const std::string& value = options.*row.field;
    // Only an empty value leaves the switch out, so a typed "0" is still passed. A frequency of
    // "60" gives " -ifreq 60".
    if (!value.empty()) args += row.switchText + value;
  }
  for (const ChoiceRow& row : kChoiceRows) {
    // The answer that adds a switch differs by row: bgCaptureMode adds " -csw " at yes,
    // useJoystick adds " -nojoy " at no.
    if (options.*row.field == row.switchingState) args += row.switchText;
  }
  return args;
}

}  // namespace vanto
