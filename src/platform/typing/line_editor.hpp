#pragma once
// The editing of one typed line, as the line editors of the PC had it: the
// cursor moves over the line, Insert switches between inserting and overwriting,
// Escape clears the line, Up and Down bring back earlier entries of the same
// prompt, and Tab completes the line from the names the prompt offers. It only
// keeps the text; what it tells back is which cells the echo must draw again.
//
// The text is code page 850 bytes, one a cell.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto {

// The cells of the echo (characters from the start of the line) that a key
// changed: [from, to). Cells at or past the end of the text are drawn blank, so
// a line that got shorter wipes what it no longer covers.
struct EchoChange {
  std::size_t from = 0;
  std::size_t to = 0;
  bool empty() const { return from >= to; }
  bool operator==(const EchoChange&) const = default;
};

class LineEditor {
 public:
  // A line holds at most this many characters, so that the whole echo stays on
  // the screen wherever the prompt is; what goes past it is not taken.
  static constexpr std::size_t kLongestLine = 255;

  // The whole lines Tab may turn the typed line into, in the order they are
  // offered; only those that begin with what is typed are asked for.
  using Completer = std::function<std::vector<std::string>(const std::string& line)>;

  // `history`: the earlier entries of this prompt, oldest first.
  explicit LineEditor(std::vector<std::string> history = {}, Completer completer = {});

  // Adds an entered line to a prompt's history: not an empty line, not the same
  // line twice running, and only the latest kHistoryEntries.
  static constexpr std::size_t kHistoryEntries = 50;
  static void remember(std::vector<std::string>& history, const std::string& line);

  // One key, a code point as keys.hpp names them. A character the code page
  // cannot hold, and a key without a meaning here, change nothing.
  EchoChange pressKey(char32_t key);
  // Typed characters (code page 850), as if typed one by one: pasted text.
  EchoChange typeText(std::string_view cp850Text);

  const std::string& text() const { return text_; }
  std::size_t cursor() const { return cursor_; }
  bool overwriting() const { return overwrite_; }
  // Enter was pressed: the line is complete.
  bool entered() const { return entered_; }

 private:
  void typeCharacter(char c);
  void recall(std::size_t entry);
  void complete();
  EchoChange changeFrom(const std::string& before) const;

  std::string text_;
  std::size_t cursor_ = 0;
  bool overwrite_ = false;
  bool entered_ = false;

  std::vector<std::string> history_;
  std::size_t historyAt_;  // history_.size() stands for the line being typed
  std::string draft_;      // the line being typed, kept while earlier entries show

  Completer completer_;
  std::vector<std::string> matches_;  // while Tab is pressed again and again
  std::size_t nextMatch_ = 0;
  bool completing_ = false;
};

// The clipboard's text (UTF-8) as a line to paste: up to its first line end, in
// code page 850, a character the code page cannot hold (or a control character,
// or a byte that is no UTF-8) as "?".
std::string clipboardLine(std::string_view utf8);

}  // namespace vanto
