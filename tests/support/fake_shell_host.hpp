#pragma once
// A shell host for the tests of the command interpreter and its pager.

#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "platform/shell/command_interpreter.hpp"

namespace vanto::testing {

// A text screen like the console's: 80x30 cells, wrapping after column 80 (a
// character past it goes to the next row), scrolling at the bottom. It notes
// every row that scrolls away or is blanked before anyone could have read it: a
// row is read when the screen waits for a key, or is left on the screen at the
// end. Its keys are a script; a space when the script has run out.
class FakeShellHost : public ShellHost {
 public:
  static constexpr int kRows = 30;
  static constexpr int kColumns = 80;

  explicit FakeShellHost(int startRow = 1, int startColumn = 1, bool canBlankRows = true)
      : row_(startRow), column_(startColumn), canBlankRows_(canBlankRows) {
    for (auto& line : screen_) line = Line{};
  }

  void shellPrint(const std::string& text) override {
    calls.push_back("print");
    printed += text;
    for (char c : text) {
      if (c == '\n') {
        newLine();
        continue;
      }
      if (column_ > kColumns) newLine();
      Line& line = screen_[row_ - 1];
      line.text.resize(std::max<std::size_t>(line.text.size(), column_), ' ');
      line.text[column_ - 1] = c;
      line.read = false;
      ++column_;
    }
  }
  int shellCursorRow() const override { return row_; }
  int shellCursorColumn() const override { return column_; }
  void shellBlankRows(int fromRow) override {
    if (!canBlankRows_) return ShellHost::shellBlankRows(fromRow);
    for (int row = fromRow; row <= kRows; ++row) {
      Line& line = screen_[row - 1];
      if (!line.read) {
        blankedUnread_.push_back(trimmed(line.text));
      } else if (row <= row_) {
        gone.push_back(trimmed(line.text));
      }
      line = Line{};
    }
    row_ = fromRow;
    column_ = 1;
  }
  char32_t shellWaitKey() override {
    calls.push_back("waitKey");
    if (programDepth > 0) ++keyWaitsWhileHeldBack;
    pauses.push_back(rows());
    for (auto& line : screen_) line.read = true;
    if (keys.empty()) return U' ';
    const char32_t key = keys.front();
    keys.pop_front();
    return key;
  }
  void shellKeepKey(char32_t key) override { kept.push_back(key); }
  void shellDropPagingKeys() override { ++keyDrops; }
  // Rows that scrolled away unread, and rows blanked unread that the screen does
  // not show again by the end.
  int unreadRowsLost() const {
    int lost = scrolledUnread_;
    const auto shown = rows();
    for (const auto& text : blankedUnread_) {
      if (std::find(shown.begin(), shown.end(), text) == shown.end()) ++lost;
    }
    return lost;
  }
  // Text already on a row, above where the output starts (a header, a prompt).
  void setRow(int row, const std::string& text) { screen_[row - 1].text = text; }
  void childStarting() override {
    calls.push_back("starting");
    ++programDepth;
  }
  void childRunning() override { ++running; }
  void childEnded() override {
    calls.push_back("ended");
    if (programDepth > 0) --programDepth;
  }

  // Every row of text ever shown, in order, gone (scrolled away or blanked) or
  // still on screen.
  std::vector<std::string> allRows() const {
    std::vector<std::string> all = gone;
    for (const auto& line : screen_) all.push_back(trimmed(line.text));
    while (!all.empty() && all.back().empty()) all.pop_back();
    return all;
  }
  std::vector<std::string> rows() const {
    std::vector<std::string> out;
    for (const auto& line : screen_) out.push_back(trimmed(line.text));
    return out;
  }
  std::string text() const {
    std::string joined;
    for (const auto& row : allRows()) joined += row + "\n";
    return joined;
  }

  std::vector<std::string> calls;
  std::string printed;                           // everything printed, as it was given
  std::vector<std::vector<std::string>> pauses;  // the screen at each key wait
  std::vector<std::string> gone;
  int rowsScrolled = 0;
  std::deque<char32_t> keys;
  std::vector<char32_t> kept;  // keys the pager kept for what is typed next
  int keyDrops = 0;            // times it let go of the keys pressed ahead
  int running = 0;
  // Like the window, which holds keys back while a program runs.
  int programDepth = 0;
  int keyWaitsWhileHeldBack = 0;

 private:
  struct Line {
    std::string text;
    bool read = true;
  };
  static std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }
  void newLine() {
    column_ = 1;
    if (row_ < kRows) {
      ++row_;
      return;
    }
    if (!screen_[0].read) ++scrolledUnread_;
    ++rowsScrolled;
    gone.push_back(trimmed(screen_[0].text));
    std::rotate(screen_.begin(), screen_.begin() + 1, screen_.end());
    screen_.back() = Line{};
  }

  std::array<Line, kRows> screen_;
  int scrolledUnread_ = 0;
  std::vector<std::string> blankedUnread_;
  int row_;
  int column_;
  bool canBlankRows_;
};

// The stand-in program of tests/helpers that prints what its arguments say.
inline std::string shellStandIn() {
  return std::string(VANTO_BINARY_DIR) + "/test-helpers/shell_stand_in";
}

}  // namespace vanto::testing
