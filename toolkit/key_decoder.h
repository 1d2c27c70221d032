// Turns the bytes a terminal sends for keys and mouse clicks into the PC
// keyboard and mouse events the windows expect. It sees only bytes and the
// time they came, so every rule here can be checked without a terminal.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/input_event.h"

namespace tk {

// How long a lone Esc waits for the rest of a possible escape sequence.
inline constexpr std::uint64_t kDefaultEscapeDelayMs = 25;

// The delay from an ESCDELAY setting in milliseconds; the default when the
// text is missing or is not a plain number.
std::uint64_t ParseEscapeDelay(const char* text);

class KeyDecoder {
 public:
  // utf8: the terminal sends UTF-8; otherwise a byte from 128 up that does
  // not start valid UTF-8 is taken as a Latin-1 character.
  explicit KeyDecoder(std::uint64_t escapeDelayMs = kDefaultEscapeDelayMs, bool utf8 = true);

  // Bytes as they arrived at nowMs.
  void feed(std::string_view bytes, std::uint64_t nowMs);

  // The next event complete at nowMs; bytes that may still be the start of a
  // sequence wait until the escape delay has passed since the last feed.
  std::optional<InputEvent> next(std::uint64_t nowMs);

  // When next() has something to decide without further bytes (a held Esc
  // or a partial sequence); none while nothing is held. Drain next() first.
  std::optional<std::uint64_t> deadline() const;

  std::uint64_t escapeDelayMs() const { return escapeDelayMs_; }

 private:
  // The longest run of bytes taken as one sequence; longer ones are junk.
  static constexpr std::size_t kMaxSequence = 64;

  struct Step;
  Step decodeOne(std::string_view in, bool expired);
  Step decodeEscape(std::string_view in, bool expired);
  Step decodeCsi(std::string_view in, bool expired);
  Step decodeSs3(std::string_view in, bool expired);
  Step decodeX10Mouse(std::string_view in, bool expired);
  Step decodeText(std::string_view in, bool expired);
  Step decodeUtf8(std::string_view in, bool expired);
  void flushExpired(std::uint64_t nowMs);

  std::uint64_t escapeDelayMs_;
  bool utf8_;
  std::string_view held() const { return std::string_view(held_).substr(start_); }
  void consume(std::size_t length);

  std::string held_;  // bytes not yet decoded, from start_ on
  std::size_t start_ = 0;
  std::uint64_t lastFeedMs_ = 0;
  std::deque<InputEvent> ready_;   // decoded before newer bytes were added
  int lastButton_ = 1;             // the old mouse report does not say which button rose
  bool skippingSequence_ = false;  // inside an overlong sequence, until its final byte
};

}  // namespace tk
