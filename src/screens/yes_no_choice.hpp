#pragma once
// A yes/no setting that the user may leave alone: `unset` means the emulator's
// own default applies and no switch is passed for it.

namespace vanto {

enum class YesNoChoice { unset, yes, no };

}  // namespace vanto
