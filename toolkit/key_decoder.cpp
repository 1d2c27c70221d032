#include "toolkit/key_decoder.h"

#include <charconv>
#include <vector>

#include "charset/cp437.h"
#include "charset/typed_character.h"
#include "toolkit/keys.h"

namespace tk {

struct KeyDecoder::Step {
  enum class Kind { NeedMore, Event, Swallow };
  Kind kind = Kind::Swallow;
  std::size_t length = 0;
  InputEvent event;

  static Step More() { return {Kind::NeedMore, 0, {}}; }
  static Step Of(std::size_t n, const InputEvent& e) { return {Kind::Event, n, e}; }
  static Step Skip(std::size_t n) { return {Kind::Swallow, n, {}}; }
};

namespace {

constexpr unsigned char kEsc = 0x1B;

unsigned char Byte(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

// A typed character: the key is the letter or digit it is written on. A
// character the PC set lacks comes as its plain form ("Ł" as "L"), or is
// refused when it has none ("€"), never as a "?" the user did not type.
InputEvent CharEvent(char32_t cp) {
  const auto pc = cp437::TypedCharacter(cp);
  if (!pc) return InputEvent::RefusedCharacter();
  const int ch = *pc;
  int keyCode = 0;
  if (ch >= 'a' && ch <= 'z')
    keyCode = ch - 'a' + 'A';
  else if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == ' ')
    keyCode = ch;
  return InputEvent::Key(keyCode, ch);
}

// Bytes below 32 and DEL: the editing keys, else Ctrl with a letter.
InputEvent ControlEvent(unsigned char b) {
  switch (b) {
    case '\r':
    case '\n':
      return InputEvent::Key(key::Return, 13);
    case '\t':
      return InputEvent::Key(key::Tab, 9);
    case 8:
    case 127:
      return InputEvent::Key(key::Back, 8);
    case kEsc:
      return InputEvent::Key(key::Escape, 27);
    case 0:
      return InputEvent::Key(key::Space, 0, CtrlMask);
    default:
      break;
  }
  if (b <= 26) return InputEvent::Key('A' + b - 1, b, CtrlMask);
  return InputEvent::Key(0, b, CtrlMask);  // Ctrl with \ ] ^ _
}

InputEvent WithAlt(InputEvent e) {
  e.shift |= AltMask;
  e.ascii = 0;
  return e;
}

// xterm sends 1 + (Shift 1, Alt 2, Ctrl 4, Meta 8) as a second parameter.
int ModifierMask(int param) {
  if (param < 2) return 0;
  int m = param - 1;
  int mask = 0;
  if (m & 1) mask |= ShiftMask;
  if (m & 2) mask |= AltMask;
  if (m & 4) mask |= CtrlMask;
  if (m & 8) mask |= AltMask;
  return mask;
}

// Numbers of a parameter string "1;5"; empty fields read 0. Nothing when the
// string holds anything but digits and separators.
std::optional<std::vector<int>> Parameters(std::string_view s) {
  std::vector<int> out;
  std::size_t i = 0;
  while (true) {
    std::size_t j = i;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
    int value = 0;
    if (j > i) {
      auto [ptr, ec] = std::from_chars(s.data() + i, s.data() + j, value);
      if (ec != std::errc() || ptr != s.data() + j) return std::nullopt;
    }
    out.push_back(value);
    if (j == s.size()) return out;
    if (s[j] != ';') return std::nullopt;
    i = j + 1;
  }
}

// The keys of ESC [ n ~ (VT220 style).
int TildeKey(int n) {
  switch (n) {
    case 1:
    case 7:
      return key::Home;
    case 2:
      return key::Insert;
    case 3:
      return key::Delete;
    case 4:
    case 8:
      return key::End;
    case 5:
      return key::PageUp;
    case 6:
      return key::PageDown;
    default:
      break;
  }
  if (n >= 11 && n <= 15) return key::Fn(n - 10);
  if (n >= 17 && n <= 21) return key::Fn(n - 11);
  if (n == 23 || n == 24) return key::Fn(n - 12);
  return 0;
}

// The keys ending ESC [ ... and ESC O ... in a letter.
int LetterKey(unsigned char final) {
  switch (final) {
    case 'A':
      return key::Up;
    case 'B':
      return key::Down;
    case 'C':
      return key::Right;
    case 'D':
      return key::Left;
    case 'H':
      return key::Home;
    case 'F':
      return key::End;
    case 'P':
      return key::F1;
    case 'Q':
      return key::Fn(2);
    case 'R':
      return key::Fn(3);
    case 'S':
      return key::Fn(4);
    default:
      return 0;
  }
}

}  // namespace

std::uint64_t ParseEscapeDelay(const char* text) {
  if (text == nullptr || *text == '\0') return kDefaultEscapeDelayMs;
  std::string_view s(text);
  std::uint64_t value = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || ptr != s.data() + s.size()) return kDefaultEscapeDelayMs;
  // A delay of seconds would make Esc feel dead; keep it within reason.
  return value > 10000 ? 10000 : value;
}

KeyDecoder::KeyDecoder(std::uint64_t escapeDelayMs, bool utf8) : escapeDelayMs_(escapeDelayMs), utf8_(utf8) {}

void KeyDecoder::feed(std::string_view bytes, std::uint64_t nowMs) {
  // Bytes held past the delay belong to an earlier key, not to these.
  if (nowMs >= lastFeedMs_ + escapeDelayMs_) {
    if (!held().empty()) flushExpired(lastFeedMs_ + escapeDelayMs_);
    skippingSequence_ = false;  // a sequence never pauses that long
  }
  held_.append(bytes);
  lastFeedMs_ = nowMs;
}

void KeyDecoder::consume(std::size_t length) {
  start_ += length;
  if (start_ >= held_.size()) {
    held_.clear();
    start_ = 0;
  } else if (start_ >= 4096 && start_ * 2 >= held_.size()) {
    // Decoded bytes go in one piece now and then, never one key at a time:
    // a large paste costs its length, not its length squared.
    held_.erase(0, start_);
    start_ = 0;
  }
}

void KeyDecoder::flushExpired(std::uint64_t atMs) {
  while (!held().empty()) {
    Step s = decodeOne(held(), true);
    consume(s.length);
    if (s.kind == Step::Kind::Event) {
      s.event.timeMs = atMs;
      ready_.push_back(s.event);
    }
  }
}

std::optional<InputEvent> KeyDecoder::next(std::uint64_t nowMs) {
  if (!ready_.empty()) {
    InputEvent e = ready_.front();
    ready_.pop_front();
    return e;
  }
  const bool expired = nowMs >= lastFeedMs_ + escapeDelayMs_;
  while (!held().empty()) {
    Step s = decodeOne(held(), expired);
    if (s.kind == Step::Kind::NeedMore) return std::nullopt;
    consume(s.length);
    if (s.kind == Step::Kind::Event) {
      s.event.timeMs = nowMs;
      return s.event;
    }
  }
  return std::nullopt;
}

std::optional<std::uint64_t> KeyDecoder::deadline() const {
  if (!ready_.empty()) return lastFeedMs_;
  if (held().empty()) return std::nullopt;
  return lastFeedMs_ + escapeDelayMs_;
}

KeyDecoder::Step KeyDecoder::decodeOne(std::string_view in, bool expired) {
  const unsigned char b = Byte(in, 0);
  if (skippingSequence_) {
    if (b >= 0x20 && b <= 0x3F) return Step::Skip(1);
    skippingSequence_ = false;
    if (b >= 0x40 && b <= 0x7E) return Step::Skip(1);
  }
  if (b == kEsc) return decodeEscape(in, expired);
  if (b < 32 || b == 127) return Step::Of(1, ControlEvent(b));
  if (b < 128) return Step::Of(1, CharEvent(b));
  return decodeText(in, expired);
}

// A character from 128 up. An 8-bit terminal sends Latin-1, but many
// terminals send UTF-8 whatever the locale says: take UTF-8 where it is.
KeyDecoder::Step KeyDecoder::decodeText(std::string_view in, bool expired) {
  if (utf8_) return decodeUtf8(in, expired);
  Step s = decodeUtf8(in, false);
  if (s.kind == Step::Kind::Event || (s.kind == Step::Kind::NeedMore && !expired)) return s;
  const unsigned char b = Byte(in, 0);
  if (b < 0xA0) return Step::Skip(1);  // C1 controls type nothing
  return Step::Of(1, CharEvent(b));
}

KeyDecoder::Step KeyDecoder::decodeUtf8(std::string_view in, bool expired) {
  const unsigned char b = Byte(in, 0);
  std::size_t n = 0;
  char32_t cp = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
    cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    cp = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    cp = b & 0x07;
  } else
    return Step::Skip(1);
  for (std::size_t i = 1; i < n; ++i) {
    if (i >= in.size()) return expired ? Step::Skip(in.size()) : Step::More();
    const unsigned char c = Byte(in, i);
    if ((c & 0xC0) != 0x80) return Step::Skip(i);
    cp = (cp << 6) | (c & 0x3F);
  }
  const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp < 0xA0) return Step::Skip(n);
  return Step::Of(n, CharEvent(cp));
}

KeyDecoder::Step KeyDecoder::decodeEscape(std::string_view in, bool expired) {
  if (in.size() == 1) return expired ? Step::Of(1, ControlEvent(kEsc)) : Step::More();
  const unsigned char c = Byte(in, 1);
  if (c == '[') return decodeCsi(in, expired);
  if (c == 'O') return decodeSs3(in, expired);
  if (c == kEsc) return Step::Of(1, ControlEvent(kEsc));  // Esc pressed twice
  // Alt with a key arrives as ESC and that key.
  Step rest = decodeOne(in.substr(1), expired);
  switch (rest.kind) {
    case Step::Kind::NeedMore:
      return rest;
    case Step::Kind::Swallow:
      return Step::Of(1, ControlEvent(kEsc));
    case Step::Kind::Event:
      return Step::Of(1 + rest.length, WithAlt(rest.event));
  }
  return Step::Skip(1);
}

// ESC [ parameters intermediates final.
KeyDecoder::Step KeyDecoder::decodeCsi(std::string_view in, bool expired) {
  if (in.size() == 2) return expired ? Step::Of(2, WithAlt(CharEvent('['))) : Step::More();
  const unsigned char first = Byte(in, 2);
  if (first == 'M') return decodeX10Mouse(in, expired);
  if (first == '[') {  // Linux console: ESC [ [ A .. E are F1 .. F5
    if (in.size() < 4) return expired ? Step::Skip(in.size()) : Step::More();
    const unsigned char f = Byte(in, 3);
    if (f >= 'A' && f <= 'E') return Step::Of(4, InputEvent::Key(key::Fn(f - 'A' + 1), 0));
    return Step::Skip(f >= 0x40 && f <= 0x7E ? 4 : 3);
  }

  std::size_t i = 2;
  bool intermediates = false;
  for (; i < in.size(); ++i) {
    if (i >= kMaxSequence) {
      skippingSequence_ = true;  // junk: drop the rest of it as it comes
      return Step::Skip(i);
    }
    const unsigned char c = Byte(in, i);
    if (c == '$' && !intermediates) break;  // rxvt ends Shift+key in '$'
    if (c >= 0x30 && c <= 0x3F && !intermediates) continue;
    if (c >= 0x20 && c <= 0x2F) {
      intermediates = true;
      continue;
    }
    if (c >= 0x40 && c <= 0x7E) break;
    return Step::Skip(i);  // broken off: the byte starts something new
  }
  if (i == in.size()) return expired ? Step::Skip(in.size()) : Step::More();

  const std::size_t length = i + 1;
  const unsigned char final = Byte(in, i);
  std::string_view params = in.substr(2, i - 2);
  if (intermediates) return Step::Skip(length);

  if (!params.empty() && params[0] == '<' && (final == 'M' || final == 'm')) {
    auto p = Parameters(params.substr(1));
    if (!p || p->size() != 3 || (*p)[1] < 1 || (*p)[2] < 1) return Step::Skip(length);
    const int b = (*p)[0];
    if (b & (32 | 64 | 128)) return Step::Skip(length);  // motion and wheel
    int shift = 0;
    if (b & 4) shift |= ShiftMask;
    if (b & 8) shift |= AltMask;
    if (b & 16) shift |= CtrlMask;
    static constexpr int kButtons[4] = {1, 4, 2, 0};
    int button = kButtons[b & 3];
    const bool press = final == 'M' && button != 0;
    if (button == 0) button = lastButton_;
    if (press) lastButton_ = button;
    auto action = press ? InputEvent::MouseAction::Press : InputEvent::MouseAction::Release;
    return Step::Of(length, InputEvent::Mouse(action, (*p)[2] - 1, (*p)[1] - 1, button, shift));
  }

  auto p = Parameters(params);
  if (!p) return Step::Skip(length);  // private replies such as ESC [ ? ... c
  const int shift = p->size() >= 2 ? ModifierMask((*p)[1]) : 0;

  if (final == 'Z') return Step::Of(length, InputEvent::Key(key::Tab, 9, ShiftMask | shift));
  if (int k = LetterKey(final)) return Step::Of(length, InputEvent::Key(k, 0, shift));
  if (final == '~' || final == '^' || final == '$' || final == '@') {
    int k = TildeKey((*p)[0]);
    if (k == 0) return Step::Skip(length);
    int extra = final == '^' ? CtrlMask : final == '$' ? ShiftMask : final == '@' ? CtrlMask | ShiftMask : 0;
    return Step::Of(length, InputEvent::Key(k, 0, shift | extra));
  }
  return Step::Skip(length);
}

// ESC O final, with an optional modifier before the final on some terminals.
KeyDecoder::Step KeyDecoder::decodeSs3(std::string_view in, bool expired) {
  if (in.size() == 2) return expired ? Step::Of(2, WithAlt(CharEvent('O'))) : Step::More();
  std::size_t i = 2;
  while (i < in.size() && i < kMaxSequence && ((in[i] >= '0' && in[i] <= '9') || in[i] == ';')) ++i;
  if (i >= kMaxSequence) {
    skippingSequence_ = true;
    return Step::Skip(i);
  }
  if (i == in.size()) return expired ? Step::Skip(in.size()) : Step::More();
  const unsigned char final = Byte(in, i);
  if (final < 0x40 || final > 0x7E) {
    // Alt+O and then something else, not a sequence at all.
    return i == 2 ? Step::Of(2, WithAlt(CharEvent('O'))) : Step::Skip(i);
  }
  const std::size_t length = i + 1;
  std::string_view params = in.substr(2, i - 2);
  int shift = 0;
  if (!params.empty()) {
    auto semicolon = params.rfind(';');
    auto p = Parameters(params.substr(semicolon == std::string_view::npos ? 0 : semicolon + 1));
    if (p && !p->empty()) shift = ModifierMask(p->back());
  }
  if (int k = LetterKey(final)) return Step::Of(length, InputEvent::Key(k, 0, shift));
  // The numeric keypad in application mode.
  if (final == 'M') return Step::Of(length, InputEvent::Key(key::Return, 13, shift));
  if (final >= 'p' && final <= 'y') return Step::Of(length, CharEvent(U'0' + (final - 'p')));
  static constexpr std::string_view kKeypad = "jklmnoX";
  static constexpr std::string_view kTyped = "*+,-./=";
  if (auto pos = kKeypad.find(static_cast<char>(final)); pos != std::string_view::npos)
    return Step::Of(length, CharEvent(static_cast<char32_t>(kTyped[pos])));
  return Step::Skip(length);
}

// The old mouse report: ESC [ M and three bytes, each value plus 32.
KeyDecoder::Step KeyDecoder::decodeX10Mouse(std::string_view in, bool expired) {
  if (in.size() < 6) return expired ? Step::Skip(in.size()) : Step::More();
  const int cb = Byte(in, 3) - 32;
  const int col = Byte(in, 4) - 33;
  const int row = Byte(in, 5) - 33;
  if (cb < 0 || col < 0 || row < 0 || (cb & (32 | 64 | 128))) return Step::Skip(6);
  int shift = 0;
  if (cb & 4) shift |= ShiftMask;
  if (cb & 8) shift |= AltMask;
  if (cb & 16) shift |= CtrlMask;
  static constexpr int kButtons[4] = {1, 4, 2, 0};
  const int button = kButtons[cb & 3];
  if (button == 0)
    return Step::Of(6, InputEvent::Mouse(InputEvent::MouseAction::Release, row, col, lastButton_, shift));
  lastButton_ = button;
  return Step::Of(6, InputEvent::Mouse(InputEvent::MouseAction::Press, row, col, button, shift));
}

}  // namespace tk
