// The printed schedule as a text file of this system: the printer's bytes
// are PC characters with CR LF line ends and a form feed, on a line of its
// own, wherever a page is ejected.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "schedule/report_devices.h"

namespace quarlo::cli {

// The report's lines in UTF-8, each ended by a line feed; the form-feed
// lines are left out, the page headings of the continuation pages stay.
// A last line without its CR LF keeps its text.
std::string PlatformReportText(std::string_view printerBytes);

// A printer destination that makes that text as the bytes come, in pieces
// of any size, without keeping the printer's bytes: after Close, text() is
// PlatformReportText of everything written (after what `into` held, when
// the text is made at the end of a given string).
class PlatformTextStream final : public PrinterStream {
 public:
  PlatformTextStream() : text_(own_) {}
  explicit PlatformTextStream(std::string& into) : text_(into) {}
  PlatformTextStream(const PlatformTextStream&) = delete;
  PlatformTextStream& operator=(const PlatformTextStream&) = delete;

  std::optional<PrinterFailure> Open() override { return std::nullopt; }
  std::optional<PrinterFailure> Write(std::string_view bytes) override;
  std::optional<PrinterFailure> Close() override;

  std::string& text() { return text_; }
  void Reserve(std::size_t bytes) { text_.reserve(bytes); }

 private:
  void TakeLine(std::string_view line);

  std::string own_;
  std::string& text_;
  std::string pending_;  // a line not yet ended
};

}  // namespace quarlo::cli
