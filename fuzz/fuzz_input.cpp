/*
 * Prints the failed condition to stderr, then aborts the process.
 */
#include "fuzz_input.hpp"

#include <cstdio>
#include <cstdlib>

namespace vanto::fuzz {

void fail(const char* what) {
  std::fprintf(stderr, "property failed: %s\n", what);
  // Never returns, as the declaration's [[noreturn]] requires.
  std::abort();
}

}  // namespace vanto::fuzz
