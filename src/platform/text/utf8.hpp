#pragma once
// The one UTF-8 decoder: every place that reads UTF-8 (host file names, typed
// characters, the output of other programs, the program's own texts, the
// bridge's ROM names) reads it the same way, and only what becomes of a bad byte
// is the caller's choice.
//
// A valid sequence is the shortest form of a code point up to U+10FFFF that is
// not a surrogate. Every byte that is not part of a valid sequence is one bad
// byte on its own: a stray continuation byte, each byte of a sequence cut short
// or of an overlong form, a byte that starts nothing. The decoder can be fed in
// pieces; a sequence split between two pieces is joined.

#include <cstdint>
#include <string>
#include <string_view>

namespace vanto::utf8 {

// What a bad byte becomes.
enum class BadByte {
  Replaced,  // U+FFFD, the replacement character
  Kept,      // kBadByteBase + the byte: a value past Unicode that stands for
             // that byte alone, apart from every character and every other byte
  Dropped,   // nothing
};

inline constexpr char32_t kReplacementCharacter = 0xFFFD;
inline constexpr char32_t kBadByteBase = 0x110000;

// Whether `value` is a bad byte as BadByte::Kept gives it.
constexpr bool isKeptBadByte(char32_t value) {
  return value >= kBadByteBase && value < kBadByteBase + 0x100;
}

class Decoder {
 public:
  explicit Decoder(BadByte badByte) : badByte_(badByte) {}

  // Hands each code point of `bytes` to `sink`; a sequence that `bytes` ends in
  // the middle of waits for the next piece.
  template <typename Sink>
  void decode(std::string_view bytes, Sink&& sink) {
    for (char byte : bytes) feed(static_cast<std::uint8_t>(byte), sink);
  }
  // Ends the stream: the bytes of a sequence left unfinished are bad bytes.
  template <typename Sink>
  void finish(Sink&& sink) {
    flushBad(sink);
  }

 private:
  template <typename Sink>
  void feed(std::uint8_t byte, Sink& sink) {
    if (pending_ > 0) {
      if (byte >= low_ && byte <= high_) {
        bytes_[pending_++] = byte;
        codePoint_ = (codePoint_ << 6) | (byte & 0x3F);
        low_ = 0x80, high_ = 0xBF;
        if (pending_ == length_) {
          pending_ = 0;
          sink(codePoint_);
        }
        return;
      }
      flushBad(sink);  // the sequence is cut short; `byte` is read afresh
    }
    if (byte < 0x80) {
      sink(static_cast<char32_t>(byte));
      return;
    }
    if (!start(byte)) bad(byte, sink);
  }

  // The well-formed sequences: the lead byte fixes the length and the range of
  // the second byte, which rules out overlong forms, surrogates and values past
  // U+10FFFF before they are read.
  bool start(std::uint8_t lead) {
    low_ = 0x80, high_ = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length_ = 2, codePoint_ = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length_ = 3, codePoint_ = lead & 0x0F;
      if (lead == 0xE0) low_ = 0xA0;
      if (lead == 0xED) high_ = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length_ = 4, codePoint_ = lead & 0x07;
      if (lead == 0xF0) low_ = 0x90;
      if (lead == 0xF4) high_ = 0x8F;
    } else {
      return false;
    }
    bytes_[0] = lead;
    pending_ = 1;
    return true;
  }

  template <typename Sink>
  void flushBad(Sink& sink) {
    const int count = pending_;
    pending_ = 0;
    for (int i = 0; i < count; ++i) bad(bytes_[i], sink);
  }

  template <typename Sink>
  void bad(std::uint8_t byte, Sink& sink) {
    switch (badByte_) {
      case BadByte::Replaced:
        sink(kReplacementCharacter);
        break;
      case BadByte::Kept:
        sink(kBadByteBase + byte);
        break;
      case BadByte::Dropped:
        break;
    }
  }

  BadByte badByte_;
  std::uint8_t bytes_[4] = {};
  int pending_ = 0;                        // bytes of the current sequence read so far
  int length_ = 0;                         // bytes the current sequence needs
  std::uint8_t low_ = 0x80, high_ = 0xBF;  // the range of the next byte
  char32_t codePoint_ = 0;
};

// The code points of a whole text.
std::u32string decode(std::string_view bytes, BadByte badByte);

// A code point as UTF-8. A kept bad byte appends that byte, so that encoding
// what BadByte::Kept decoded gives back the same bytes; any other value that is
// not a code point (a surrogate, anything past U+10FFFF) appends U+FFFD.
void append(std::string& out, char32_t codePoint);
std::string encode(std::u32string_view codePoints);

}  // namespace vanto::utf8
