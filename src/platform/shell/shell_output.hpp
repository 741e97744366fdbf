#pragma once
// Where the interpreter's output goes: straight to the console, or through the
// pager when the command ends in "|more".

#include <string>

#include "platform/shell/command_interpreter.hpp"

namespace vanto {

class ShellOutput {
 public:
  virtual ~ShellOutput() = default;
  // Code page 850 text; '\n' goes to column 1 of the next row.
  virtual void write(const std::string& cp850Text) = 0;
  // Around the run of a child whose output this is, inside its
  // childStarting and childEnded.
  virtual void childStarted() {}
  virtual void childEnded() {}
};

class DirectOutput : public ShellOutput {
 public:
  explicit DirectOutput(ShellHost& host) : host_(host) {}
  void write(const std::string& cp850Text) override {
    if (!cp850Text.empty()) host_.shellPrint(cp850Text);
  }

 private:
  ShellHost& host_;
};

}  // namespace vanto
