#pragma once
// Reading a fuzzer's bytes as the pieces a target needs: a length-prefixed part,
// a split into pieces, a list of words. Whatever the bytes are, every call
// returns something valid, so the targets never reject an input.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vanto::fuzz {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}

  bool empty() const { return rest_.empty(); }
  std::string_view rest() const { return rest_; }

  std::uint8_t byte() {
    if (rest_.empty()) return 0;
    const auto value = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return value;
  }

  // Up to `limit` bytes, as many as the next byte says.
  std::string_view part(std::size_t limit = 255) {
    const std::size_t wanted = byte() % (limit + 1);
    const std::size_t length = wanted < rest_.size() ? wanted : rest_.size();
    const std::string_view taken = rest_.substr(0, length);
    rest_.remove_prefix(length);
    return taken;
  }

 private:
  std::string_view rest_;
};

// The text cut at each `separator`: "a\0b" is {"a", "b"}; no text is no pieces.
inline std::vector<std::string> splitAt(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    pieces.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return pieces;
    start = end + 1;
  }
}

// Stops the fuzzer with a message when a property does not hold; libFuzzer saves
// the input that did it.
[[noreturn]] void fail(const char* what);

#define FUZZ_CHECK(condition) \
  ((condition) ? static_cast<void>(0) : ::vanto::fuzz::fail(#condition " at " __FILE__))

}  // namespace vanto::fuzz
