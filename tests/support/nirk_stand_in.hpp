#pragma once
// The stand-in emulator, found by the interpreter as "nirk" through PATH: a link
// to the test helper in a "bin" folder put first on PATH, which writes each
// argument it was given on a line of its own, then "--", to the file that
// NIRK_ARGS_FILE names. PATH and NIRK_ARGS_FILE come back as they were when the
// stand-in goes.

#include <filesystem>
#include <string>
#include <vector>

#include "support/scoped_environment.hpp"

namespace vanto::testing {

class NirkStandIn {
 public:
  // Makes `folder`/bin/nirk and `folder`/nirk-args the record; the folder must
  // outlive the stand-in.
  explicit NirkStandIn(const std::filesystem::path& folder);

  // The record of the last run: the arguments, then "--"; empty when none ran.
  std::vector<std::string> argumentsReceived() const;
  const std::filesystem::path& recordFile() const { return record_; }

 private:
  std::filesystem::path record_;
  ScopedEnvironment path_;
  ScopedEnvironment recordName_;
};

}  // namespace vanto::testing
