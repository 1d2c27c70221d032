// The print destination dialog: screen or printer for the next schedule.
// Loaded once with the entry window and afterwards only hidden, so the last
// choice stays selected.
#pragma once

#include <cstdint>

#include "toolkit/window.h"

namespace quarlo {

class ProgramContext;

// The dialog's answer, as printDestination keeps it.
enum class PrintChoice : std::int16_t { None = -1, Screen = 0, Printer = 1 };

class PrintDestination : public tk::Window {
 public:
  explicit PrintDestination(ProgramContext& program) : tk::Window("Prtwhere"), program_(program) {}
  tk::Ref<tk::Frame> fraPrtTo;
  tk::Ref<tk::OptionButton> optPrinter;
  tk::Ref<tk::OptionButton> optScreen;
  tk::Ref<tk::CommandButton> cmdOK;
  tk::Ref<tk::CommandButton> cmdCancel;

  // Shows the dialog modally; the answer once it is hidden.
  PrintChoice Ask();
  // None until Okay or Cancel answers (and after a cancelled print dialog).
  PrintChoice answer = PrintChoice::None;

  void cmdOK_Click();
  void cmdCancel_Click();

 protected:
  void build() override;
  void onLoad() override;

 private:
  ProgramContext& program_;
};

}  // namespace quarlo
