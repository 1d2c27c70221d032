// Key codes of the key-down and key-up events (the PC's virtual key numbers)
// and the shift mask handed with them. Key-press events carry the typed
// character in the PC character set instead.
#pragma once

namespace tk::key {

inline constexpr int Back = 8;
inline constexpr int Tab = 9;
inline constexpr int Return = 13;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
// Letters 'A'..'Z' and digits '0'..'9' use their upper-case character codes.
inline constexpr int F1 = 112;
inline constexpr int F10 = 121;
inline constexpr int F12 = 123;
inline constexpr int Fn(int n) { return F1 + n - 1; }

}  // namespace tk::key

namespace tk {

// The shift argument of key and mouse events.
inline constexpr int ShiftMask = 1;
inline constexpr int CtrlMask = 2;
inline constexpr int AltMask = 4;

// The character Ctrl+C types: the user asks to leave the program (the
// terminal reports it as an interrupt, the toolkit as this key).
inline constexpr int kCtrlC = 3;

}  // namespace tk
