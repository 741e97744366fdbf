#pragma once
// A library of the machine's that a game seldom needs (the packed ROM's, the
// background's, the screenshot's) is opened the first time one of its calls
// is, never linked: a game that does without it does not carry it, with what
// it brings, in memory. Its package is a dependency of the player's by name.
//
// A user lists the calls it makes once, as a macro of CALL(name) entries, and
// makes of them a struct of fields, each of the type the library's header
// declares, and the binding of each:
//
//   #define NIRK_PNG_CALLS(CALL) CALL(png_create_read_struct) CALL(png_read_row)
//   struct PngCalls { NIRK_PNG_CALLS(NIRK_LIBRARY_FIELD) };
//   const PngCalls* pngCalls() {
//     return boundCalls<PngCalls>("libpng16.so.16", [](LibraryBinder& binder, PngCalls& calls) {
//       NIRK_PNG_CALLS(NIRK_LIBRARY_BIND)
//     });
//   }

#include <optional>
#include <string>

namespace nirk::player {

// Why what needs the library `fileName` cannot be done: it is not there.
std::string libraryMissing(const char* fileName);

// The library opened by its file name, for the rest of the process; binds its
// calls by name.
class LibraryBinder {
 public:
  explicit LibraryBinder(const char* fileName);

  // `call` is the library's call `name`, or nothing.
  template <typename Call>
  void bind(Call& call, const char* name) {
    call = reinterpret_cast<Call>(symbol(name));
    complete_ = complete_ && call != nullptr;
  }
  // Whether the library opened and every call asked for is there.
  bool complete() const { return complete_; }

 private:
  void* symbol(const char* name) const;

  void* library_ = nullptr;
  bool complete_ = false;
};

// The calls of the library `fileName`, bound by `bindAll` the first time they
// are asked for and kept for the process: nothing when the library or one of
// its calls is missing. One function a library asks, so that it opens once.
template <typename Calls, typename BindAll>
const Calls* boundCalls(const char* fileName, BindAll bindAll) {
  static const std::optional<Calls> calls = [&]() -> std::optional<Calls> {
    LibraryBinder binder(fileName);
    Calls bound;
    if (binder.complete()) bindAll(binder, bound);
    if (!binder.complete()) return std::nullopt;
    return bound;
  }();
  return calls ? &*calls : nullptr;
}

}  // namespace nirk::player

// A field of the struct of calls, of the type the header declares for `name`.
// NOLINTNEXTLINE(bugprone-macro-parentheses): `name` is the field's own name, not an expression
#define NIRK_LIBRARY_FIELD(name) decltype(&::name) name = nullptr;
// The binding of that field, in the `bindAll` of boundCalls, whose arguments
// are named `binder` and `calls`.
#define NIRK_LIBRARY_BIND(name) binder.bind(calls.name, #name);
