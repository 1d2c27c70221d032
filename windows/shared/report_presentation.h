// A report on the screen or the printer as the windows present one (the
// schedule of the entry window's Okay, the Truth in Lending window's
// disclosure): the toolkit's direct text screen in the report's colours,
// the print destination's job titled with the loan's name, and the hooks
// that put the desktop aside, show the printing notice, ask in message
// boxes and give the desktop back (schedule/present_schedule.h).
#pragma once

#include <string>

#include "schedule/present_schedule.h"
#include "schedule/report_devices.h"
#include "windows/shared/print_destination.h"
#include "windows/shared/print_job_stream.h"

namespace tk {
class TextScreen;
}

namespace quarlo {

class ProgramContext;

// The report's screen: the toolkit's direct text screen, light grey on blue.
class ReportScreen final : public TextScreen {
 public:
  explicit ReportScreen(tk::TextScreen& screen) : screen_(screen) {}
  void Clear() override;
  void SetCursor(int row, int column) override;
  void Write(std::string_view text) override;
  int WaitKey() override;

 private:
  tk::TextScreen& screen_;
};

// For one presentation, on the device `printDestination` names (0 the
// screen, 1 the printer). The desktop shows blue behind the report while it
// lasts.
class ReportPresentation {
 public:
  // `name`: the loan's, in PC characters, for the job's title.
  ReportPresentation(ProgramContext& program, std::int16_t printDestination, const std::string& name);
  ~ReportPresentation();
  ReportPresentation(const ReportPresentation&) = delete;
  ReportPresentation& operator=(const ReportPresentation&) = delete;

  ScheduleDevices devices() { return {&screen_, &printer_}; }
  const PresentationHooks& hooks() const { return hooks_; }

 private:
  ReportScreen screen_;
  PrintJobStream printer_;
  PresentationHooks hooks_;
  bool noticeWanted_ = false;
};

}  // namespace quarlo
