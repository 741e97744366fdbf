#pragma once
// runShell's command interpreter. It never hands a command to a system shell: it
// splits the command into words itself, maps DOS-style paths to host paths, runs
// its built-in commands and starts any other program by name with an argument
// vector, as a child, drawing the child's output on the screen as it arrives.

#include <string>

namespace vanto {

// What the interpreter needs of the console it runs in.
class ShellHost {
 public:
  virtual ~ShellHost() = default;
  // Draws code page 850 text at the cursor in the current colour, wrapping after
  // column 80 and scrolling at the bottom; '\n' goes to column 1 of the next row.
  // As with printLine, text that ends exactly in column 80 followed by '\n' moves
  // the cursor one row, not two.
  virtual void shellPrint(const std::string& cp850Text) = 0;
  virtual int shellCursorRow() const = 0;  // 1-based, for the pager
  // 1-based, for the pager's count of wrapped rows. A console that cannot tell
  // answers column 1, which only costs the count of a first row that wraps.
  virtual int shellCursorColumn() const { return 1; }
  // Blanks the rows from `fromRow` to the last and puts the cursor at column 1 of
  // `fromRow`: the pager starts each page on the rows where the output began, and
  // wipes its prompt, this way. The fallback moves on to a fresh row instead,
  // which scrolls the screen and leaves the prompt in the scrolled text but loses
  // nothing.
  virtual void shellBlankRows(int fromRow) {
    (void)fromRow;
    shellPrint("\n");
  }
  // Waits for a key, for the pager: one the user presses now, in the window. The
  // key as a code point (Escape is 0x1B).
  virtual char32_t shellWaitKey() = 0;
  // Around the pager's key wait. A console that treats the whole command as a
  // child run (RasterConsole::runShell does, and holds keys back meanwhile)
  // must let the user's key through here; by default these close that bracket
  // and open it again. A console without such a bracket overrides both to do
  // nothing.
  virtual void shellPagerWaiting() { childEnded(); }
  virtual void shellPagerDone() { childStarting(); }
  // A key that ended the pager's output and belongs to what the user types
  // next: the next key wait takes it first. A console that types nothing after
  // a listing lets it go.
  virtual void shellKeepKey(char32_t key) { (void)key; }
  // The pager's output has ended after it waited, and not by a typed character:
  // the spaces and Enters pressed for more pages than there were, up to the
  // first other key, are dropped, whether they are waiting already or come just
  // after; that key and the rest stay for what the user types next.
  virtual void shellDropPagingKeys() {}
  // Around and during a child, the other program the interpreter starts: the
  // window lets go of the audio device, stays responsive while the child runs,
  // then takes the keyboard focus back and drops the keys pressed meanwhile.
  virtual void childStarting() = 0;
  virtual void childRunning() = 0;  // called every few milliseconds
  virtual void childEnded() = 0;
};

// Runs one command line (code page 850) to its end.
void runCommandLine(const std::string& command, ShellHost& host);

}  // namespace vanto
