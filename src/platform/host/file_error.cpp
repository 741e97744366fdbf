/*
 * Builds the error for a failed read or write as a value the caller throws; both kinds share one
 * text and differ only in the verb.
 */
#include "platform/host/file_error.hpp"

#include <filesystem>

#include "platform/files/path_parts.hpp"

namespace vanto {

namespace {

namespace fs = std::filesystem;

std::string absoluteDirectoryOf(const std::string& name) {
  std::error_code error;
  fs::path absolute = fs::absolute(name, error);
  // Without a current directory a relative name cannot be resolved; the name as given still makes
  // a message.
  if (error) absolute = name;
  fs::path dir = absolute.parent_path();
  // A bare name left unresolved, such as "a.txt", has an empty parent.
  return dir.empty() ? std::string(".") : dir.string();
}

std::string message(const char* action, const std::string& name, const std::string& reason) {
  return std::string("Não foi possível ") + action + " " + leafOf(name) + " em " +
         absoluteDirectoryOf(name) + ": " + reason;
}

}  // namespace

PlatformError fileReadError(const std::string& name, const std::string& reason) {
  return PlatformError{message("ler", name, reason)};
}

PlatformError fileWriteError(const std::string& name, const std::string& reason) {
  return PlatformError{message("gravar", name, reason)};
}

}  // namespace vanto
