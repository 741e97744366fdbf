// runShell: the command interpreter runs inside the console, printing through its
// text services and waiting for keys through its devices.

#include "platform/console_base/raster_console.hpp"
#include "platform/shell/command_interpreter.hpp"

namespace vanto {

class RasterConsole::ShellAdapter : public ShellHost {
 public:
  explicit ShellAdapter(RasterConsole& console) : console_(console) {}

  // The interpreter has already turned host line ends into '\n'; every other byte
  // is a glyph.
  void shellPrint(const std::string& cp850Text) override { console_.drawLines(cp850Text); }

  int shellCursorRow() const override { return console_.row_; }
  int shellCursorColumn() const override { return console_.column_; }

  // The pager pages in place: each page starts on the rows where the listing
  // began, so the rows above it never scroll away.
  void shellBlankRows(int fromRow) override {
    for (int row = fromRow; row <= Raster::kRows; ++row) {
      for (int column = 0; column < Raster::kColumns; ++column) {
        console_.raster_.drawCell(row - 1, column, ' ', 0);
      }
    }
    console_.row_ = fromRow;
    console_.column_ = 1;
  }

  char32_t shellWaitKey() override {
    for (;;) {
      if (const auto key = console_.takeKey(true)) return *key;
    }
  }

  // From the listing's first wait on, the keyboard is the user's until the
  // command ends: keys pressed while a page is drawn queue for the next wait, or
  // for the prompt after the listing, instead of being dropped as keys meant
  // for a child are.
  void shellPagerWaiting() override {
    if (!keyboardGiven_) console_.leaveChild();
    keyboardGiven_ = true;
  }
  void shellPagerDone() override {}

  void shellKeepKey(char32_t key) override { console_.keptKeys_.push_front(key); }

  // The user who paged with space or Enter may press it once or twice more than
  // there were pages, before or just after the listing ends: the next typed line
  // skips those keys until its first other one.
  void shellDropPagingKeys() override { console_.pagingKeysAhead_ = true; }

  void childStarting() override { console_.enterChild(); }
  void childRunning() override { console_.device_.childRunning(); }
  void childEnded() override { console_.leaveChild(); }

 private:
  RasterConsole& console_;
  bool keyboardGiven_ = false;
};

void RasterConsole::enterChild() {
  if (childDepth_++ == 0) device_.childStarting();
}

void RasterConsole::leaveChild() {
  if (childDepth_ > 0 && --childDepth_ == 0) {
    device_.childEnded();
    childJustEnded_ = true;
  }
}

void RasterConsole::runShell(const std::string& command) {
  ShellAdapter host(*this);
  pagingKeysAhead_ = false;
  // The interpreter announces each child it starts; runShell brackets the whole
  // command as well, so the device hears once around it whatever it starts.
  enterChild();
  struct Leave {
    RasterConsole& console;
    int depth;
    ~Leave() {
      // An interpreter that unwinds part-way still leaves the console as it found it.
      while (console.childDepth_ > depth) {
        try {
          console.leaveChild();
        } catch (...) {
          console.childDepth_ = depth;
        }
      }
    }
  } leave{*this, childDepth_ - 1};
  runner_(command, host);
}

}  // namespace vanto
