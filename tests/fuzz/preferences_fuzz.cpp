// A preferences file of any bytes. The program starts with every setting in
// its range whatever the file holds, and what it read saves and reads back
// as the same defaults.
#include <cstddef>
#include <cstdint>
#include <string>

#include "files/line_file.h"
#include "files/preferences.h"
#include "property.h"
#include "scratch_file.h"

namespace {

// A text of exactly kMaxLineLength passes, and so does an empty one. Either line end character
// alone is enough to fail, so a lone carriage return counts too.
bool IsOneLine(const std::string& text) {
  return text.size() <= files::kMaxLineLength && text.find_first_of("\r\n") == std::string::npos;
}

// The two texts go through Shown, so a failure caused by a blank or a control byte can be seen in
// the message.
std::string Described(const ProgramDefaults& d) {
  return fuzz::Shown(d.companyName) + " " + fuzz::Shown(d.defaultRate) + " " + std::to_string(d.defaultFrequency) +
         " " + std::to_string(d.defaultFixedPrincipal) + " " + std::to_string(d.defaultFullPayout) + " " +
         std::to_string(d.defaultMethod);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The scratch file is replaced for each input, so nothing of an earlier input is read here.
  const ProgramDefaults read = ReadPreferences(fuzz::WriteScratchFile("QRLPREFS.INI", data, size));
  fuzz::Require(read.defaultFrequency >= 1 && read.defaultFrequency <= 6, "the frequency is 1 to 6");
  fuzz::Require(read.defaultFixedPrincipal == 0 || read.defaultFixedPrincipal == 1, "fixed principal is 0 or 1");
  fuzz::Require(read.defaultFullPayout == 0 || read.defaultFullPayout == 1, "full payout is 0 or 1");
  fuzz::Require(read.defaultMethod == 0 || read.defaultMethod == 1, "the method is 0 or 1");
  fuzz::Require(IsOneLine(read.companyName) && IsOneLine(read.defaultRate), "the texts are single lines");

  // Saved under a second name, so the input file stays as it was beside it when a failed check
  // aborts the run.
  const std::string saved = fuzz::ScratchPath("SAVED.INI");
  const int error = WritePreferences(saved, read.companyName, read.defaultRate, read.defaultFrequency,
                                     read.defaultFixedPrincipal, read.defaultFullPayout, read.defaultMethod);
  fuzz::Require(error == 0, "what was read saves", [&] { return std::to_string(error); });
  // The settings are compared, not the bytes of the two files: the input may hold anything, while
  // the saved file holds what was made of it.
  const ProgramDefaults again = ReadPreferences(saved);
  fuzz::Require(again == read, "a saved file reads back the same",
                [&] { return Described(read) + " became " + Described(again); });
  return 0;
}
