#include "platform/typing/line_editor.hpp"

#include <algorithm>
#include <utility>

#include "platform/keys.hpp"
#include "platform/text/cp850.hpp"
#include "platform/text/host_text.hpp"
#include "platform/text/utf8.hpp"

namespace vanto {

namespace {

std::size_t commonPrefixLength(std::string_view a, std::string_view b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

}  // namespace

LineEditor::LineEditor(std::vector<std::string> history, Completer completer)
    : history_(std::move(history)), historyAt_(history_.size()), completer_(std::move(completer)) {}

void LineEditor::remember(std::vector<std::string>& history, const std::string& line) {
  if (line.empty() || (!history.empty() && history.back() == line)) return;
  history.push_back(line);
  if (history.size() > kHistoryEntries) {
    history.erase(history.begin(), history.end() - static_cast<std::ptrdiff_t>(kHistoryEntries));
  }
}

EchoChange LineEditor::pressKey(char32_t key) {
  const std::string before = text_;
  if (key != keys::kTab) completing_ = false;
  switch (key) {
    case keys::kEnter:
    case U'\n':
      entered_ = true;
      break;
    case keys::kBackspace:
      if (cursor_ > 0) text_.erase(--cursor_, 1);
      break;
    case keys::kDelete:
      if (cursor_ < text_.size()) text_.erase(cursor_, 1);
      break;
    case keys::kLeft:
      if (cursor_ > 0) --cursor_;
      break;
    case keys::kRight:
      if (cursor_ < text_.size()) ++cursor_;
      break;
    case keys::kHome:
      cursor_ = 0;
      break;
    case keys::kEnd:
      cursor_ = text_.size();
      break;
    case keys::kInsert:
      overwrite_ = !overwrite_;
      break;
    case keys::kEscape:
      text_.clear();
      cursor_ = 0;
      break;
    case keys::kUp:
      if (historyAt_ > 0) recall(historyAt_ - 1);
      break;
    case keys::kDown:
      if (historyAt_ < history_.size()) recall(historyAt_ + 1);
      break;
    case keys::kTab:
      complete();
      break;
    default:
      if (key >= 0x20 && key != 0x7F &&
          (key < keys::kSpecialBase || key > keys::kSpecialBase + 0xFF)) {
        if (std::optional<std::uint8_t> code = cp850::fromUnicode(key)) {
          typeCharacter(static_cast<char>(*code));
        }
      }
      break;
  }
  return changeFrom(before);
}

EchoChange LineEditor::typeText(std::string_view cp850Text) {
  const std::string before = text_;
  completing_ = false;
  for (char c : cp850Text) typeCharacter(c);
  return changeFrom(before);
}

void LineEditor::typeCharacter(char c) {
  if (overwrite_ && cursor_ < text_.size()) {
    text_[cursor_++] = c;
  } else if (text_.size() < kLongestLine) {
    text_.insert(cursor_++, 1, c);
  }
}

// Moves to history entry `entry` (history_.size(): the line being typed), with
// the cursor at its end. The line being typed is kept while an earlier entry
// shows, so Down past the latest entry brings it back.
void LineEditor::recall(std::size_t entry) {
  if (historyAt_ == history_.size()) draft_ = text_;
  historyAt_ = entry;
  text_ = entry == history_.size() ? draft_ : history_[entry];
  cursor_ = text_.size();
}

// The first Tab takes the line as far as all its completions agree; when that
// adds nothing, and on every Tab after, the line becomes the next completion in
// turn, starting again after the last.
void LineEditor::complete() {
  if (!completing_) {
    if (!completer_) return;
    matches_ = completer_(text_);
    if (matches_.empty()) return;
    std::size_t agreed = matches_.front().size();
    for (const std::string& match : matches_) {
      agreed = std::min(agreed, commonPrefixLength(matches_.front(), match));
    }
    completing_ = true;
    nextMatch_ = 0;
    if (agreed > text_.size()) {
      text_ = matches_.front().substr(0, std::min(agreed, kLongestLine));
      cursor_ = text_.size();
      return;
    }
  }
  text_ = matches_[nextMatch_].substr(0, kLongestLine);
  cursor_ = text_.size();
  nextMatch_ = (nextMatch_ + 1) % matches_.size();
}

EchoChange LineEditor::changeFrom(const std::string& before) const {
  if (before == text_) return {};
  const std::size_t from = commonPrefixLength(before, text_);
  std::size_t to = std::max(before.size(), text_.size());
  if (before.size() == text_.size()) {
    // Same length: the cells behind the last difference are unchanged.
    while (to > from && before[to - 1] == text_[to - 1]) --to;
  }
  return {from, to};
}

std::string clipboardLine(std::string_view utf8) {
  std::string line;
  for (char32_t point : utf8::decode(utf8, utf8::BadByte::Replaced)) {
    if (point == U'\r' || point == U'\n' || line.size() >= LineEditor::kLongestLine) break;
    line += codePointToCp850(point);
  }
  return line;
}

}  // namespace vanto
