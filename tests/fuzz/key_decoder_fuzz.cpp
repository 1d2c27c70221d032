// Random terminal input for the key decoder. Besides not crashing, input
// handed over in pieces that follow each other within the escape delay must
// decode exactly as if it had come in one read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "toolkit/key_decoder.h"

namespace {

void CheckSane(const tk::InputEvent& e) {
  bool ok = e.shift >= 0 && e.shift <= 7;
  if (e.type == tk::InputEvent::Type::Key)
    ok = ok && e.keyCode >= 0 && e.keyCode <= 255 && e.ascii >= 0 && e.ascii <= 255;
  else
    ok = ok && (e.button == 1 || e.button == 2 || e.button == 4) && e.row >= 0 && e.col >= 0;
  if (!ok || tk::Describe(e).empty()) std::abort();
}

bool Same(const tk::InputEvent& a, const tk::InputEvent& b) {
  return a.type == b.type && a.keyCode == b.keyCode && a.ascii == b.ascii && a.shift == b.shift &&
         a.refused == b.refused && a.action == b.action && a.button == b.button && a.row == b.row && a.col == b.col;
}

std::vector<tk::InputEvent> Run(bool utf8, const std::vector<std::string>& pieces, std::uint64_t gapMs) {
  tk::KeyDecoder decoder(25, utf8);
  std::vector<tk::InputEvent> out;
  std::uint64_t t = 1000;
  for (const auto& p : pieces) {
    decoder.feed(p, t);
    while (auto e = decoder.next(t)) out.push_back(*e);
    t += gapMs;
  }
  while (auto e = decoder.next(t + 100000)) out.push_back(*e);
  if (decoder.deadline()) std::abort();  // everything is decided in the end
  for (const auto& e : out) CheckSane(e);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool utf8 = (data[0] & 1) == 0;
  const std::uint64_t slowGap = 26 + (data[0] >> 1);
  std::vector<std::string> pieces;
  std::string whole;
  for (std::size_t i = 1; i < size;) {
    const std::size_t n = 1 + data[i] % 8;
    ++i;
    std::string piece(reinterpret_cast<const char*>(data + i), std::min(n, size - i));
    i += piece.size();
    whole += piece;
    pieces.push_back(piece);
  }
  const auto once = Run(utf8, {whole}, 0);
  const auto split = Run(utf8, pieces, 10);
  if (once.size() != split.size()) std::abort();
  for (std::size_t k = 0; k < once.size(); ++k)
    if (!Same(once[k], split[k])) std::abort();
  Run(utf8, pieces, slowGap);  // pauses longer than the delay: only sanity
  return 0;
}
