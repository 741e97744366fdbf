#pragma once
// The call recorder: a Console that hands every call on to another one and keeps
// a record of each with its arguments, for the tests where the order of the calls
// is the behaviour (the title scene's counts, read-then-close, run-then-wait).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.hpp"

namespace vanto::testing {

// One Console call. `name` is the method's name; `args` its arguments in the
// order of the call, comma-separated: floats in their shortest exact form ("100",
// "12.5"), colours as given (-1 for the default), a full circle's missing angles
// as empty fields ("320,240,10,15,,,1"), a prompt form as A or B, texts as given
// (code page 850 bytes, no quotes). Calls without arguments have empty args.
// getBlock records its rectangle, putBlock "x,y,action".
struct RecordedCall {
  std::string name;  // "drawCircle"
  std::string args;  // the arguments as the call gave them, comma-separated
  bool operator==(const RecordedCall&) const = default;
};

class CallRecorder : public Console {
 public:
  explicit CallRecorder(Console& inner) : inner_(inner) {}

  // Every Console call except busyDelay and pointer(); a call that throws is
  // recorded all the same.
  const std::vector<RecordedCall>& calls() const { return calls_; }
  std::size_t countCalls(std::string_view name) const;
  void clearCalls() { calls_.clear(); }
  // The names of the calls, in order.
  std::vector<std::string> callNames() const;

  void setGraphicsMode() override;
  void clearScreen() override;
  void setTextColor(int colour) override;
  void locate(int row, int column) override;
  void printText(const std::string& text) override;
  void printLine(const std::string& text) override;
  void drawLine(float x1, float y1, float x2, float y2, int colour) override;
  void drawBox(float x1, float y1, float x2, float y2, int colour) override;
  void drawCircle(float x, float y, float radius, int colour, std::optional<ArcAngles> arc,
                  float aspect) override;
  void paint(float x, float y, int colour, int border) override;
  void getBlock(float x1, float y1, float x2, float y2, BlockBuffer& buffer) override;
  void putBlock(float x, float y, const BlockBuffer& buffer, int action) override;

  std::string pollKey() override;
  std::string inputLine(const std::string& prompt, PromptForm form) override;
  void offerCompletion(const LineCompletion& completion) override;
  void waitForKey() override;
  void playTone(float freqHz, float ticks) override;
  void busyDelay(long counts) override;
  float random() override;

  bool openRead(const std::string& name) override;
  void openWrite(const std::string& name) override;
  std::optional<std::string> readLine() override;
  void writeQuoted(const std::string& text) override;
  void close() override;
  std::string currentDirectory() override;
  std::string homeDirectory() override;

  void runShell(const std::string& command) override;
  [[noreturn]] void endProgram() override;

  PointerDriver& pointer() override;

 private:
  void record(std::string_view name, std::string args = {});

  Console& inner_;
  std::vector<RecordedCall> calls_;
};

}  // namespace vanto::testing
