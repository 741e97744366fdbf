/*
 * Turns Console calls into name and argument text, then forwards them unchanged to the wrapped
 * Console. Where a call is recorded, the record comes first, so it is kept even if the inner call
 * throws, and it never holds the call's result. The number overloads and joined build the argument
 * text, and record appends it to the one list that countCalls and callNames read. busyDelay,
 * currentDirectory, homeDirectory and pointer are forwarded without a record.
 */
#include "support/call_recorder.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace vanto::testing {

namespace {

// The shortest text that reads back as the same float ("100", "12.5", "0.1").
std::string number(float value) {
  // to_chars writes no terminating null, so result.ptr marks the end. It picks the shorter of
  // plain and exponent notation: 10000000000 becomes "1e+10", which expected strings in tests must
  // match.
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string number(int value) {
  return std::to_string(value);
}

// The fold runs left to right, and first leaves out the comma before the first value. Each value
// picks its number overload by type, so joined(0.0f, 12.5f, -1) gives "0,12.5,-1".
template <typename... Values>
std::string joined(const Values&... values) {
  std::string out;
  bool first = true;
  ((out += (first ? "" : ","), out += number(values), first = false), ...);
  return out;
}

}  // namespace

void CallRecorder::record(std::string_view name, std::string args) {
  calls_.push_back(RecordedCall{std::string(name), std::move(args)});
}

// Counts exact, case-sensitive matches since the last clearCalls.
std::size_t CallRecorder::countCalls(std::string_view name) const {
  return static_cast<std::size_t>(
      std::count_if(calls_.begin(), calls_.end(),
                    [name](const RecordedCall& call) { return call.name == name; }));
}

std::vector<std::string> CallRecorder::callNames() const {
  std::vector<std::string> names;
  names.reserve(calls_.size());
  for (const RecordedCall& call : calls_) names.push_back(call.name);
  return names;
}

void CallRecorder::setGraphicsMode() {
  record("setGraphicsMode");
  inner_.setGraphicsMode();
}

void CallRecorder::clearScreen() {
  record("clearScreen");
  inner_.clearScreen();
}

void CallRecorder::setTextColor(int colour) {
  record("setTextColor", number(colour));
  inner_.setTextColor(colour);
}

void CallRecorder::locate(int row, int column) {
  record("locate", joined(row, column));
  inner_.locate(row, column);
}

void CallRecorder::printText(const std::string& text) {
  record("printText", text);
  inner_.printText(text);
}

void CallRecorder::printLine(const std::string& text) {
  record("printLine", text);
  inner_.printLine(text);
}

void CallRecorder::drawLine(float x1, float y1, float x2, float y2, int colour) {
  record("drawLine", joined(x1, y1, x2, y2, colour));
  inner_.drawLine(x1, y1, x2, y2, colour);
}

void CallRecorder::drawBox(float x1, float y1, float x2, float y2, int colour) {
  record("drawBox", joined(x1, y1, x2, y2, colour));
  inner_.drawBox(x1, y1, x2, y2, colour);
}

void CallRecorder::drawCircle(float x, float y, float radius, int colour,
                              std::optional<ArcAngles> arc, float aspect) {
  // A missing arc still fills two fields, so aspect stays the seventh. The lone "," here sits
  // between two more commas: "320,240,10,15" + "," + "," + "," + "1" gives "320,240,10,15,,,1".
  std::string angles = arc ? joined(arc->start, arc->end) : std::string(",");
  record("drawCircle", joined(x, y, radius, colour) + "," + angles + "," + number(aspect));
  inner_.drawCircle(x, y, radius, colour, arc, aspect);
}

void CallRecorder::paint(float x, float y, int colour, int border) {
  record("paint", joined(x, y, colour, border));
  inner_.paint(x, y, colour, border);
}

// The buffer is left out of the record, which is made before the inner call receives it.
void CallRecorder::getBlock(float x1, float y1, float x2, float y2, BlockBuffer& buffer) {
  record("getBlock", joined(x1, y1, x2, y2));
  inner_.getBlock(x1, y1, x2, y2, buffer);
}

// The record does not tell which block was put: two different buffers at the same place with the
// same action compare equal.
void CallRecorder::putBlock(float x, float y, const BlockBuffer& buffer, int action) {
  record("putBlock", joined(x, y, action));
  inner_.putBlock(x, y, buffer, action);
}

// Every poll adds an entry, whatever key text comes back, so a polling loop can fill much of the
// list.
std::string CallRecorder::pollKey() {
  record("pollKey");
  return inner_.pollKey();
}

std::string CallRecorder::inputLine(const std::string& prompt, PromptForm form) {
  // Commas in the prompt are not escaped; the form is what follows the last one, as in "Name?,A".
  record("inputLine", prompt + (form == PromptForm::A ? ",A" : ",B"));
  return inner_.inputLine(prompt, form);
}

// The offer's source, folder and patterns: "files,C:\ROMS\,*.gb* *.zip" or "folders,,".
void CallRecorder::offerCompletion(const LineCompletion& completion) {
  const bool files = completion.source == LineCompletion::Source::FileNames;
  // Patterns are joined by spaces because commas separate the fields. With no patterns the last
  // field is empty and the record ends in a comma.
  std::string patterns;
  for (const std::string& pattern : completion.patterns) {
    patterns += (patterns.empty() ? "" : " ") + pattern;
  }
  record("offerCompletion",
         std::string(files ? "files," : "folders,") + completion.folder + "," + patterns);
  inner_.offerCompletion(completion);
}

void CallRecorder::waitForKey() {
  record("waitForKey");
  inner_.waitForKey();
}

void CallRecorder::playTone(float freqHz, float ticks) {
  record("playTone", joined(freqHz, ticks));
  inner_.playTone(freqHz, ticks);
}

void CallRecorder::busyDelay(long counts) {
  inner_.busyDelay(counts);
}

// Notes that a number was drawn, not which one, so a test can count draws but must get the values
// from the inner Console.
float CallRecorder::random() {
  record("random");
  return inner_.random();
}

bool CallRecorder::openRead(const std::string& name) {
  record("openRead", name);
  return inner_.openRead(name);
}

void CallRecorder::openWrite(const std::string& name) {
  record("openWrite", name);
  inner_.openWrite(name);
}

// The end of the input is recorded just like a line that was read.
std::optional<std::string> CallRecorder::readLine() {
  record("readLine");
  return inner_.readLine();
}

void CallRecorder::writeQuoted(const std::string& text) {
  record("writeQuoted", text);
  inner_.writeQuoted(text);
}

void CallRecorder::close() {
  record("close");
  inner_.close();
}

std::string CallRecorder::currentDirectory() {
  return inner_.currentDirectory();
}

std::string CallRecorder::homeDirectory() {
  return inner_.homeDirectory();
}

void CallRecorder::runShell(const std::string& command) {
  record("runShell", command);
  inner_.runShell(command);
}

// Recorded before forwarding, since control is not expected back. An exception from the inner
// Console passes through to the caller; abort is reached only if the inner call returns.
void CallRecorder::endProgram() {
  record("endProgram");
  inner_.endProgram();
  // The call through the Console base is not known to the compiler as one that
  // never returns.
  std::abort();
}

// Hands out the inner Console's own driver, so calls made on it bypass the recorder.
PointerDriver& CallRecorder::pointer() {
  return inner_.pointer();
}

}  // namespace vanto::testing
