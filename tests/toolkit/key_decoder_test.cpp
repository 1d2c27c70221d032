/*
 * Checks how KeyDecoder turns terminal bytes into key and mouse events. No real clock is involved:
 * a test passes a time in milliseconds to feed() and to next(), and calls next() until it gives
 * nothing. The Decode helpers run that loop, Same compares the result with the expected events,
 * and Show words the difference. One table of byte sequences is run twice, whole and byte by byte;
 * later tests cover the Esc delay, broken or overlong sequences, remembered buttons, 8-bit input,
 * settings, names and a large paste.
 */
#include "toolkit/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/keys.h"

namespace tk {
namespace {

using Action = InputEvent::MouseAction;

// Events compared field by field, shown readably when they differ.
std::string Show(const InputEvent& e) {
  // Two different events may share a readable name, so the raw numbers are added below to make a
  // failure message tell them apart.
  std::string s = Describe(e);
  if (e.type == InputEvent::Type::Key)
    s += " [key " + std::to_string(e.keyCode) + " ascii " + std::to_string(e.ascii) + " shift " +
         std::to_string(e.shift) + "]";
  else
    s += " [button " + std::to_string(e.button) + " shift " + std::to_string(e.shift) + "]";
  return s;
}

std::string Show(const std::vector<InputEvent>& events) {
  std::string s;
  // The separator goes in only once s holds something, and Show of one event is never empty, so
  // the commas stand between events.
  for (const auto& e : events) s += (s.empty() ? "" : ", ") + Show(e);
  return "{" + s + "}";
}

// Everything decoded from pieces of input, each fed at its time, asking for
// events after every piece and once more long after the last.
struct Piece {
  std::string bytes;
  // Time of arrival on the test's own clock. Within one list the times must not run backwards, as
  // the decoder measures its delay from them.
  std::uint64_t atMs;
};

// The decoder is the caller's, so bytes and button state left by earlier calls stay in play and
// the caller can query it afterwards. With an empty list this just drains what the test has fed
// itself, asking at time 1000.
std::vector<InputEvent> Decode(KeyDecoder& decoder, const std::vector<Piece>& pieces) {
  std::vector<InputEvent> out;
  std::uint64_t last = 0;
  for (const auto& p : pieces) {
    // Feeding and asking happen at the same time, so an unfinished sequence has not yet aged and
    // must be held back until the next piece.
    decoder.feed(p.bytes, p.atMs);
    while (auto e = decoder.next(p.atMs)) out.push_back(*e);
    // The last drain is counted from here; its extra 1000 ms is longer than the escape delays the
    // tests set, so a waiting Esc or half sequence is settled.
    last = p.atMs;
  }
  while (auto e = decoder.next(last + 1000)) out.push_back(*e);
  return out;
}

// Uses a fresh decoder with its default delay, so nothing carries over from one call to another.
std::vector<InputEvent> Decode(const std::string& bytes) {
  KeyDecoder decoder;
  return Decode(decoder, {{bytes, 0}});
}

// An ascii of 0 stands for a key that types no character, such as an arrow, and a keyCode of 0 for
// a character without a key code, such as '.'.
InputEvent K(int keyCode, int ascii, int shift = 0) { return InputEvent::Key(keyCode, ascii, shift); }
// The row comes before the column, both counted from 0, while terminal reports give the column
// first. Buttons are 1 left, 2 right and 4 middle.
InputEvent M(Action a, int row, int col, int button = 1, int shift = 0) {
  return InputEvent::Mouse(a, row, col, button, shift);
}

::testing::AssertionResult Same(const std::vector<InputEvent>& actual, const std::vector<InputEvent>& expected) {
  // The sizes are compared first, so the loop can index both lists with i; it stops at the first
  // pair that differs.
  bool same = actual.size() == expected.size();
  for (std::size_t i = 0; same && i < actual.size(); ++i) {
    const auto& a = actual[i];
    const auto& b = expected[i];
    // The type decides which remaining fields count: codes for a key; action, button and cell for
    // a mouse event. timeMs is left out, so tests that care about the time check it themselves.
    same = a.type == b.type && a.shift == b.shift && a.refused == b.refused &&
           (a.type == InputEvent::Type::Key
                ? a.keyCode == b.keyCode && a.ascii == b.ascii
                : a.action == b.action && a.button == b.button && a.row == b.row && a.col == b.col);
  }
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "decoded " << Show(actual) << "\n expected " << Show(expected);
}

struct Case {
  const char* name;
  std::string bytes;
  // An empty list means that the bytes are consumed without giving an event.
  std::vector<InputEvent> events;
};

// Both table tests run these rows, so a new row has to hold for input in one piece and for input
// split between any two bytes.
const std::vector<Case>& Table() {
  // In the CSI rows the modifier parameter is 1 plus bits for Shift 1, Alt 2 and Ctrl 4: "1;7C"
  // gives 7 - 1 = 6, Ctrl+Alt+Right. X10 mouse bytes are offset by 32 and cells count from 1, so
  // '%' (37) is row 37 - 32 - 1 = 4 and \xA0 (160) is column 127. Literals such as "\x1b" "f" are
  // split because a hex escape would otherwise swallow the following hex digit.
  static const std::vector<Case> cases = {
      {"letter", "a", {K('A', 'a')}},
      {"capital", "Q", {K('Q', 'Q')}},
      {"digit", "7", {K('7', '7')}},
      {"space", " ", {K(key::Space, ' ')}},
      {"punctuation", ".", {K(0, '.')}},
      {"accented letter", "\xC3\xA9", {K(0, 130)}},  // e acute is PC 130
      {"pound sign", "\xC2\xA3", {K(0, 156)}},
      {"no PC form nor plain form", "\xE2\x82\xAC", {InputEvent::RefusedCharacter()}},  // euro sign
      {"plain form of a letter", "\xC5\x81", {K('L', 'L')}},                            // L with stroke
      {"plain form, small", "\xC5\xA1", {K('S', 's')}},                                 // s with caron
      {"plain form of a quote", "\xE2\x80\x99", {K(0, '\'')}},
      {"CR", "\r", {K(key::Return, 13)}},
      {"LF", "\n", {K(key::Return, 13)}},
      {"tab", "\t", {K(key::Tab, 9)}},
      {"DEL", "\x7f", {K(key::Back, 8)}},
      {"BS", "\b", {K(key::Back, 8)}},
      {"Ctrl+C", "\x03", {K('C', 3, CtrlMask)}},
      {"Ctrl+Z", "\x1a", {K('Z', 26, CtrlMask)}},
      {"Shift+Tab", "\x1b[Z", {K(key::Tab, 9, ShiftMask)}},
      {"Alt+F",
       "\x1b"
       "f",
       {K('F', 0, AltMask)}},
      {"Alt+F upper",
       "\x1b"
       "F",
       {K('F', 0, AltMask)}},
      {"Alt+digit",
       "\x1b"
       "3",
       {K('3', 0, AltMask)}},
      {"Alt+Backspace", "\x1b\x7f", {K(key::Back, 0, AltMask)}},
      {"Esc Esc", "\x1b\x1b", {K(key::Escape, 27), K(key::Escape, 27)}},
      {"Up", "\x1b[A", {K(key::Up, 0)}},
      {"Down", "\x1b[B", {K(key::Down, 0)}},
      {"Right", "\x1b[C", {K(key::Right, 0)}},
      {"Left", "\x1b[D", {K(key::Left, 0)}},
      {"Up application", "\x1bOA", {K(key::Up, 0)}},
      {"Shift+Up", "\x1b[1;2A", {K(key::Up, 0, ShiftMask)}},
      {"Ctrl+Left", "\x1b[1;5D", {K(key::Left, 0, CtrlMask)}},
      {"Ctrl+Alt+Right", "\x1b[1;7C", {K(key::Right, 0, CtrlMask | AltMask)}},
      {"Home CSI H", "\x1b[H", {K(key::Home, 0)}},
      {"End CSI F", "\x1b[F", {K(key::End, 0)}},
      {"Home SS3", "\x1bOH", {K(key::Home, 0)}},
      {"End SS3", "\x1bOF", {K(key::End, 0)}},
      {"Home 1~", "\x1b[1~", {K(key::Home, 0)}},
      {"End 4~", "\x1b[4~", {K(key::End, 0)}},
      {"Home 7~", "\x1b[7~", {K(key::Home, 0)}},
      {"End 8~", "\x1b[8~", {K(key::End, 0)}},
      {"Ctrl+Home", "\x1b[1;5H", {K(key::Home, 0, CtrlMask)}},
      {"Ctrl+End", "\x1b[1;5F", {K(key::End, 0, CtrlMask)}},
      {"Insert", "\x1b[2~", {K(key::Insert, 0)}},
      {"Delete", "\x1b[3~", {K(key::Delete, 0)}},
      {"Shift+Delete", "\x1b[3;2~", {K(key::Delete, 0, ShiftMask)}},
      {"PageUp", "\x1b[5~", {K(key::PageUp, 0)}},
      {"PageDown", "\x1b[6~", {K(key::PageDown, 0)}},
      {"Ctrl+PageDown", "\x1b[6;5~", {K(key::PageDown, 0, CtrlMask)}},
      {"F1 SS3", "\x1bOP", {K(key::F1, 0)}},
      {"F4 SS3", "\x1bOS", {K(key::Fn(4), 0)}},
      {"Shift+F1 xterm", "\x1b[1;2P", {K(key::F1, 0, ShiftMask)}},
      {"Ctrl+F2 SS3 modifier", "\x1bO5Q", {K(key::Fn(2), 0, CtrlMask)}},
      {"F1 11~", "\x1b[11~", {K(key::F1, 0)}},
      {"F5", "\x1b[15~", {K(key::Fn(5), 0)}},
      {"F6", "\x1b[17~", {K(key::Fn(6), 0)}},
      {"F10", "\x1b[21~", {K(key::F10, 0)}},
      {"F11", "\x1b[23~", {K(key::Fn(11), 0)}},
      {"F12", "\x1b[24~", {K(key::F12, 0)}},
      {"Alt+F4", "\x1b[1;3S", {K(key::Fn(4), 0, AltMask)}},
      {"Linux console F3", "\x1b[[C", {K(key::Fn(3), 0)}},
      {"rxvt Ctrl+Delete", "\x1b[3^", {K(key::Delete, 0, CtrlMask)}},
      {"keypad Enter", "\x1bOM", {K(key::Return, 13)}},
      {"keypad 5", "\x1bOu", {K('5', '5')}},
      {"keypad minus", "\x1bOm", {K(0, '-')}},
      // Clicks: SGR reports count cells from 1, events from 0.
      {"SGR left press", "\x1b[<0;10;5M", {M(Action::Press, 4, 9)}},
      {"SGR left release", "\x1b[<0;10;5m", {M(Action::Release, 4, 9)}},
      {"SGR right press", "\x1b[<2;1;1M", {M(Action::Press, 0, 0, 2)}},
      {"SGR middle press", "\x1b[<1;80;25M", {M(Action::Press, 24, 79, 4)}},
      {"SGR Ctrl+click", "\x1b[<16;3;4M", {M(Action::Press, 3, 2, 1, CtrlMask)}},
      {"SGR Shift+Alt click", "\x1b[<12;3;4M", {M(Action::Press, 3, 2, 1, ShiftMask | AltMask)}},
      {"SGR large cell", "\x1b[<0;300;120M", {M(Action::Press, 119, 299)}},
      {"SGR wheel dropped", "\x1b[<64;3;4M", {}},
      {"SGR motion dropped", "\x1b[<32;3;4M", {}},
      {"X10 press", "\x1b[M !%", {M(Action::Press, 4, 0)}},
      {"X10 right press and release", "\x1b[M\"!!\x1b[M#!!", {M(Action::Press, 0, 0, 2), M(Action::Release, 0, 0, 2)}},
      {"X10 beyond column 94", std::string("\x1b[M \xA0!", 6), {M(Action::Press, 0, 127)}},
      // Sequences nobody asked for vanish whole, without stray letters.
      {"unknown tilde", "\x1b[99~", {}},
      {"bracketed paste mark", "\x1b[200~", {}},
      {"focus in", "\x1b[I", {}},
      {"device attributes reply", "\x1b[?1;2c", {}},
      {"intermediate byte", "\x1b[1 q", {}},
      {"unknown SS3", "\x1bOz", {}},
      {"unknown then key", "\x1b[5;5Xa", {K('A', 'a')}},
      {"broken off by a control", "\x1b[1;\r", {K(key::Return, 13)}},
      {"keys in one read", "ab\x1b[Ac", {K('A', 'a'), K('B', 'b'), K(key::Up, 0), K('C', 'c')}},
      {"invalid UTF-8 lead", "\xFFz", {K('Z', 'z')}},
      {"lone continuation byte", "\x80z", {K('Z', 'z')}},
  };
  return cases;
}

TEST(KeyDecoder, DecodesTableInOnePiece) {
  for (const auto& c : Table()) {
    SCOPED_TRACE(c.name);
    // A new decoder for each row keeps state, such as the button last pressed, from leaking into
    // the next one.
    KeyDecoder decoder;
    EXPECT_TRUE(Same(Decode(decoder, {{c.bytes, 0}}), c.events));
    // A deadline exists while bytes wait for more input, so having none shows that the row was
    // consumed to its end.
    EXPECT_FALSE(decoder.deadline().has_value()) << "bytes left over";
  }
}

// Terminals over slow links hand a sequence over in pieces; as long as each
// piece follows the one before within the delay it is still one key, even
// when the whole takes longer than the delay.
TEST(KeyDecoder, DecodesTableByteByByteWithinTheDelay) {
  for (const auto& c : Table()) {
    SCOPED_TRACE(c.name);
    std::vector<Piece> pieces;
    // The increment comes before the value is stored, so the bytes arrive at 120, 140, 160 and so
    // on. The 13 bytes of "SGR large cell" thus span 240 ms with gaps of just 20 ms.
    std::uint64_t t = 100;
    for (char b : c.bytes) pieces.push_back({std::string(1, b), t += 20});
    KeyDecoder decoder;
    // Decode asks after each byte, so this also fails if a prefix is given out as a key too early.
    EXPECT_TRUE(Same(Decode(decoder, pieces), c.events));
  }
}

TEST(KeyDecoder, LoneEscWaitsForTheDelay) {
  KeyDecoder decoder(25);
  decoder.feed("\x1b", 1000);
  EXPECT_FALSE(decoder.next(1000));
  ASSERT_TRUE(decoder.deadline());
  // The byte came at 1000 and the delay is 25, which makes 1025. The deadline itself already
  // counts as expired: nothing comes at 1024, the key at 1025.
  EXPECT_EQ(*decoder.deadline(), 1025u);
  EXPECT_FALSE(decoder.next(1024));
  auto e = decoder.next(1025);
  ASSERT_TRUE(e);
  EXPECT_TRUE(Same({*e}, {K(key::Escape, 27)}));
  // The key carries the time at which the wait ended, not the 1000 at which its byte arrived.
  EXPECT_EQ(e->timeMs, 1025u);
  EXPECT_FALSE(decoder.deadline());
  // The Esc has been used up, so asking again much later must not repeat it.
  EXPECT_FALSE(decoder.next(5000));
}

TEST(KeyDecoder, DelayCountsFromTheLastByte) {
  KeyDecoder decoder(25);
  decoder.feed("\x1b", 0);
  decoder.feed("[", 20);
  EXPECT_FALSE(decoder.next(30));  // 10 ms after the last byte: still waiting
  // The '[' at 20 restarted the wait: 20 + 25 = 45. Counted from the Esc it would have ended at
  // 25, before the 'B' at 40.
  EXPECT_EQ(decoder.deadline(), std::optional<std::uint64_t>(45));
  decoder.feed("B", 40);
  EXPECT_TRUE(Same(Decode(decoder, {}), {K(key::Down, 0)}));
}

TEST(KeyDecoder, EscThenLetterAfterTheDelayIsTwoKeys) {
  // Whether or not the caller asked in between, a letter after the delay is
  // typed on its own, not Alt with it.
  for (bool askInBetween : {true, false}) {
    SCOPED_TRACE(askInBetween ? "asked in between" : "not asked");
    KeyDecoder decoder(25);
    std::vector<InputEvent> events;
    decoder.feed("\x1b", 0);
    // At 30 the Esc from time 0 is past its 25 ms, so it comes out here, before the letter is fed.
    if (askInBetween)
      while (auto e = decoder.next(30)) events.push_back(*e);
    // When nobody asked in between, both bytes are now waiting together, and just their arrival
    // times, 0 and 60, show that they are separate keys.
    decoder.feed("f", 60);
    for (auto& e : Decode(decoder, {})) events.push_back(e);
    EXPECT_TRUE(Same(events, {K(key::Escape, 27), K('F', 'f')}));
  }
}

TEST(KeyDecoder, EscapeDelayIsAParameter) {
  KeyDecoder slow(300);
  // The gap of 250 ms is within the delay of 300, so Esc and x join into Alt+X. Below, a gap of 10
  // ms exceeds a delay of 5 and the same bytes are two keys.
  EXPECT_TRUE(Same(Decode(slow, {{"\x1b", 0}, {"x", 250}}), {K('X', 0, AltMask)}));
  KeyDecoder fast(5);
  EXPECT_TRUE(Same(Decode(fast, {{"\x1b", 0}, {"x", 10}}), {K(key::Escape, 27), K('X', 'x')}));
}

TEST(KeyDecoder, SequenceInOnePieceIsNeverSplitByLateReading) {
  KeyDecoder decoder(25);
  // The last Esc begins a possible new sequence, while the bytes before it form a complete one.
  decoder.feed("\x1b[1;5H\x1b", 0);
  // The age of the bytes matters just for unfinished input; a complete sequence is decoded as one
  // key however late the caller asks.
  auto e = decoder.next(10000);  // the caller was busy for ten seconds
  ASSERT_TRUE(e);
  EXPECT_TRUE(Same({*e}, {K(key::Home, 0, CtrlMask)}));
  // Nothing followed this Esc within 25 ms of its arrival, so it is ready at the same call time,
  // without another wait.
  auto esc = decoder.next(10000);
  ASSERT_TRUE(esc);
  EXPECT_TRUE(Same({*esc}, {K(key::Escape, 27)}));
}

// An unfinished prefix must neither block nor absorb what is typed later. ESC followed by '[' or
// 'O' alone can still be a typed Alt key; longer prefixes give no event.
TEST(KeyDecoder, PrefixesLeftAfterTheDelay) {
  struct Left {
    const char* name;
    std::string bytes;
    std::vector<InputEvent> events;
  };
  const std::vector<Left> cases = {
      {"ESC [ is Alt+[", "\x1b[", {K(0, 0, AltMask)}},
      {"ESC O is Alt+O", "\x1bO", {K('O', 0, AltMask)}},
      {"half a CSI vanishes", "\x1b[1;", {}},
      {"half an SS3 vanishes", "\x1bO5", {}},
      {"half a mouse report vanishes", "\x1b[<0;10", {}},
      {"half an old mouse report vanishes", "\x1b[M !", {}},
      {"half a UTF-8 character vanishes", "\xC3", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder(25);
    // The 'z' comes 100 ms later, well past the delay of 25, and would be swallowed as a final
    // byte if the old prefix were still open.
    EXPECT_TRUE(Same(Decode(decoder, {{c.bytes, 0}, {"z", 100}}), [&] {
      auto v = c.events;
      // Each case ends with the same plain letter, so it is added here to a copy of the expected
      // events.
      v.push_back(K('Z', 'z'));
      return v;
    }()));
  }
}

TEST(KeyDecoder, OverlongSequenceIsDroppedWhole) {
  // A run this long exceeds what the decoder keeps of a sequence. Dropping it must still include
  // the final byte, or a '~' or 'P' would appear as typed text before the 'q'.
  const std::string digits(100, '1');
  EXPECT_TRUE(Same(Decode("\x1b[" + digits + digits + "~q"), {K('Q', 'q')}));
  KeyDecoder decoder;
  // Here the excess is spread over three pieces, so the decoder has to remember between feeds that
  // it is skipping.
  EXPECT_TRUE(Same(Decode(decoder, {{"\x1b[" + digits, 0}, {digits + ";5", 10}, {"~q", 20}}), {K('Q', 'q')}));
  EXPECT_TRUE(Same(Decode(decoder, {{"\x1bO" + digits + "Pq", 0}}), {K('Q', 'q')}));
}

TEST(KeyDecoder, X10ReleaseNamesTheButtonPressed) {
  KeyDecoder decoder;
  // The X10 button byte '#' is 35 - 32 = 3, a release that names no button. The decoder fills in
  // the right button from the press before it, though that came as an SGR report.
  EXPECT_TRUE(Same(Decode(decoder, {{"\x1b[<2;5;5M", 0}, {"\x1b[M#!!", 10}}),
                   {M(Action::Press, 4, 4, 2), M(Action::Release, 0, 0, 2)}));
}

TEST(KeyDecoder, EventsCarryTheirTime) {
  KeyDecoder decoder;
  decoder.feed("\x1b[<0;1;1M", 500);
  auto e = decoder.next(500);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->timeMs, 500u);
}

TEST(KeyDecoder, EightBitTerminalTakesLatin1AndUtf8) {
  // The second argument, false, makes the decoder accept bytes that are not valid UTF-8 as
  // Latin-1.
  KeyDecoder decoder(25, false);
  // \xE9 could begin a three-byte UTF-8 character and \x85 continue it, but 'a' cannot. The \xE9
  // is then read as Latin-1, PC character 130, and the control \x85 gives no event.
  EXPECT_TRUE(Same(Decode(decoder, {{"\xE9\x85"
                                     "a",
                                     0}}),
                   {K(0, 130), K('A', 'a')}));
  // Bytes that form valid UTF-8 are still joined: one accented letter, not two Latin-1 characters.
  EXPECT_TRUE(Same(Decode(decoder, {{"\xC3\xA9", 0}}), {K(0, 130)}));
  // A lone \xE9 may be the start of a longer character; once the delay has passed it counts as a
  // letter by itself.
  EXPECT_TRUE(Same(Decode(decoder, {{"\xE9", 0}, {"b", 100}}), {K(0, 130), K('B', 'b')}));
  // Latin-1 letters the PC set lacks come as their plain form, or not at all.
  EXPECT_TRUE(Same(Decode(decoder, {{"\xD5", 0}}), {K('O', 'O')}));
  EXPECT_TRUE(Same(Decode(decoder, {{"\xA4", 0}}), {InputEvent::RefusedCharacter()}));
}

TEST(KeyDecoder, EscapeDelaySetting) {
  EXPECT_EQ(ParseEscapeDelay(nullptr), kDefaultEscapeDelayMs);
  EXPECT_EQ(ParseEscapeDelay(""), kDefaultEscapeDelayMs);
  EXPECT_EQ(ParseEscapeDelay("100"), 100u);
  // Zero is a valid setting, distinct from a missing or malformed one, which gives the default.
  EXPECT_EQ(ParseEscapeDelay("0"), 0u);
  // The whole text must be a number; leading digits are not enough.
  EXPECT_EQ(ParseEscapeDelay("10ms"), kDefaultEscapeDelayMs);
  EXPECT_EQ(ParseEscapeDelay("-5"), kDefaultEscapeDelayMs);
  // A number too large to be read counts as malformed and gives the default, while the readable
  // 60000 below is cut to the upper limit of 10000.
  EXPECT_EQ(ParseEscapeDelay("99999999999999999999999"), kDefaultEscapeDelayMs);
  EXPECT_EQ(ParseEscapeDelay("60000"), 10000u);
}

TEST(InputEventDescribe, ReadableNames) {
  EXPECT_EQ(Describe(K('F', 0, AltMask)), "Alt+F");
  EXPECT_EQ(Describe(K(key::Down, 0)), "Down");
  // A typed character is shown in quotes, a key with a modifier by its key name without them.
  EXPECT_EQ(Describe(K('A', 'a')), "'a'");
  // The PC code 130 is turned into the two UTF-8 bytes of the letter for display.
  EXPECT_EQ(Describe(K(0, 130)), "'\xC3\xA9'");
  EXPECT_EQ(Describe(K(key::Home, 0, CtrlMask)), "Ctrl+Home");
  EXPECT_EQ(Describe(K(key::Tab, 9, ShiftMask)), "Shift+Tab");
  EXPECT_EQ(Describe(K(key::Return, 13)), "Enter");
  EXPECT_EQ(Describe(K(key::Space, ' ')), "Space");
  EXPECT_EQ(Describe(K('C', 3, CtrlMask)), "Ctrl+C");
  EXPECT_EQ(Describe(K(key::F10, 0)), "F10");
  // Cells are shown as held, counted from 0, and the left button goes without a name while the
  // right one is named.
  EXPECT_EQ(Describe(M(Action::Press, 3, 4)), "Click 3,4");
  EXPECT_EQ(Describe(M(Action::Release, 3, 4, 2)), "Release 3,4 right");
}

}  // namespace
}  // namespace tk

namespace {

// A large paste: every key comes out in order, also across the points where
// the decoder drops the bytes it has decoded, and in a time that grows with
// the paste's length (a quadratic decoder takes seconds for a mebibyte).
TEST(KeyDecoder, ALargePasteDecodesEveryKeyInOrder) {
  std::string paste;
  std::vector<int> expected;
  for (int i = 0; i < 200000; ++i) {
    if (i % 997 == 0) {
      paste += "\x1b[A";  // an arrow key now and then, some across a block edge
      // Arrows have no character, so their key code is stored negated, which keeps it apart from
      // the positive letter codes in the same list.
      expected.push_back(-tk::key::Up);
    } else {
      const char c = static_cast<char>('a' + i % 26);
      paste += c;
      expected.push_back(c);
    }
  }
  // These further 1048576 letters are not entered in expected; the loop below takes 'z' for
  // whatever lies past its end.
  paste += std::string(1 << 20, 'z');
  tk::KeyDecoder decoder;
  decoder.feed(paste, 0);
  std::size_t n = 0, mismatches = 0;
  // Time can stand still at 0 because the paste ends in a plain letter and leaves nothing waiting
  // for the delay.
  while (auto e = decoder.next(0)) {
    const int got = e->ascii != 0 ? e->ascii : -e->keyCode;
    const int want = n < expected.size() ? expected[n] : 'z';
    // Mismatches are counted rather than reported one by one, as a single lost key would shift
    // over a million comparisons.
    if (got != want) ++mismatches;
    ++n;
  }
  // 200000 + 1048576 = 1248576 events, so a lost or doubled key shows here even among equal
  // letters.
  EXPECT_EQ(n, expected.size() + (1u << 20));
  EXPECT_EQ(mismatches, 0u);
}

}  // namespace
