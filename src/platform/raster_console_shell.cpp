// runShell: the command interpreter runs inside the console, printing through its
// text services and waiting for keys through its devices.

#include "platform/raster_console.hpp"
#include "platform/shell/command_interpreter.hpp"

namespace vanto {

class RasterConsole::ShellAdapter : public ShellHost {
 public:
  explicit ShellAdapter(RasterConsole& console) : console_(console) {}

  // The interpreter has already turned host line ends into '\n'; every other byte
  // is a glyph.
  void shellPrint(const std::string& cp850Text) override {
    for (char c : cp850Text) {
      if (c == '\n') {
        console_.newLine();
      } else {
        console_.drawCode(static_cast<std::uint8_t>(c));
      }
    }
  }

  int shellCursorRow() const override { return console_.row_; }
  int shellCursorColumn() const override { return console_.column_; }

  // The pager wipes its prompt in place, so the listing goes on right under the
  // last page instead of leaving "-- Mais --" in the scrolled text.
  void shellBlankCursorRow() override {
    for (int column = 0; column < Raster::kColumns; ++column) {
      console_.raster_.drawCell(console_.row_ - 1, column, ' ', 0);
    }
    console_.column_ = 1;
  }

  void shellWaitKey() override {
    while (!console_.nextKey(true)) {
    }
  }

  void shellProgramStarting() override { console_.enterProgram(); }
  void shellProgramRunning() override { console_.programRunning(); }
  void shellProgramEnded() override { console_.leaveProgram(); }

 private:
  RasterConsole& console_;
};

void RasterConsole::enterProgram() {
  if (programDepth_++ == 0) programStarting();
}

void RasterConsole::leaveProgram() {
  if (programDepth_ > 0 && --programDepth_ == 0) programEnded();
}

void RasterConsole::runInterpreter(const std::string& command, ShellHost& host) {
  runCommandLine(command, host);
}

void RasterConsole::runShell(const std::string& command) {
  record("runShell", command);
  ShellAdapter host(*this);
  // The interpreter announces each program it starts; runShell brackets the whole
  // command as well, so the hooks run once around it whatever it starts.
  enterProgram();
  struct Leave {
    RasterConsole& console;
    int depth;
    ~Leave() {
      // An interpreter that unwinds part-way still leaves the console as it found it.
      while (console.programDepth_ > depth) {
        try {
          console.leaveProgram();
        } catch (...) {
          console.programDepth_ = depth;
        }
      }
    }
  } leave{*this, programDepth_ - 1};
  runInterpreter(command, host);
}

}  // namespace vanto
