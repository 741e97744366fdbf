// A state file from any bytes, as F1 reads it: the container hands the core
// nothing but a state of exactly the core's size from inside the file, and
// only one that the same owner's container would hold; nothing else gets
// through, whatever the bytes.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "bridge/player/state_container.hpp"
#include "fuzz_input.hpp"

namespace {

// The owner of the seeds in fuzz/corpus/state_file: states of 64 bytes.
const nirk::player::StateOwner kOwner{0x1234, 32768, "mGBA", 64};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  std::string reason;
  const auto state = nirk::player::unpackState(kOwner, file, reason);
  if (!state) {
    FUZZ_CHECK(!reason.empty());
    return 0;
  }
  FUZZ_CHECK(state->size() == kOwner.coreStateSize);
  FUZZ_CHECK(state->data() >= data && state->data() + state->size() <= data + size);
  // Taken whole and bare (a state of before the container), or from a
  // container that packing the same state again makes byte for byte.
  if (state->size() != size) {
    const std::vector<std::uint8_t> again = nirk::player::packState(kOwner, *state);
    FUZZ_CHECK(std::vector<std::uint8_t>(data, data + size) == again);
  }
  return 0;
}
