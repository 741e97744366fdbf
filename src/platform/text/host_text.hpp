#pragma once
// Host text (UTF-8, or what passes for it) into code page 850 for the screen.
// Invalid UTF-8 never stops a conversion: each byte that does not start or
// continue a proper sequence shows as "?", like a character the code page
// cannot hold.

#include <cstdint>
#include <string>
#include <string_view>

namespace vanto {

// Decodes a UTF-8 byte stream that may arrive in pieces: a sequence split
// across two pieces is joined. Code points come out through `decode`.
class Utf8StreamDecoder {
 public:
  static constexpr char32_t kInvalid = 0xFFFFFFFF;  // one bad byte or cut sequence

  template <typename Sink>
  void decode(std::string_view bytes, Sink&& sink) {
    for (char ch : bytes) {
      feed(static_cast<std::uint8_t>(ch), sink);
    }
  }
  // Ends the stream: a sequence left unfinished counts as one bad byte.
  template <typename Sink>
  void finish(Sink&& sink) {
    if (needed_ > 0) {
      needed_ = 0;
      sink(kInvalid);
    }
  }

 private:
  template <typename Sink>
  void feed(std::uint8_t byte, Sink& sink) {
    if (needed_ > 0) {
      if ((byte & 0xC0) == 0x80) {
        codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
        if (--needed_ == 0) sink(checked());
        return;
      }
      needed_ = 0;
      sink(kInvalid);  // the cut sequence; the byte is read afresh below
    }
    if (byte < 0x80) {
      sink(static_cast<char32_t>(byte));
    } else if (byte >= 0xC2 && byte <= 0xDF) {
      start(byte & 0x1F, 1);
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      start(byte & 0x0F, 2);
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      start(byte & 0x07, 3);
    } else {
      sink(kInvalid);
    }
  }
  void start(char32_t bits, int continuationBytes) {
    codePoint_ = bits;
    needed_ = continuationBytes;
    length_ = continuationBytes + 1;
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  char32_t checked() const {
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint_ < kSmallest[length_] || codePoint_ > 0x10FFFF ||
        (codePoint_ >= 0xD800 && codePoint_ <= 0xDFFF)) {
      return kInvalid;
    }
    return codePoint_;
  }

  char32_t codePoint_ = 0;
  int needed_ = 0;
  int length_ = 0;
};

// One code point as a code page 850 byte: "?" for what the code page cannot
// hold, for control characters and for invalid input.
char codePointToCp850(char32_t codePoint);

// A host file name for the screen.
std::string hostNameToCp850(std::string_view utf8Name);

// The output of another program as it arrives, ready for shellPrint: "\r\n",
// "\n" and a lone "\r" become '\n', a tab becomes blanks up to the next column
// that is a multiple of 8 plus 1, terminal colour sequences and other control
// characters are dropped.
class ProgramOutputDecoder {
 public:
  std::string decode(std::string_view bytes);
  std::string finish();

 private:
  void put(char32_t codePoint, std::string& out);

  Utf8StreamDecoder utf8_;
  bool afterCarriageReturn_ = false;
  enum class Escape { None, Started, Sequence } escape_ = Escape::None;
  int column_ = 0;  // cells since the last new line, for tabs
};

}  // namespace vanto
