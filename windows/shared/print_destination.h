// The print destination dialog: screen or printer for the next schedule.
// Loaded once with the entry window and afterwards only hidden, so the last
// choice stays selected. Its answer is its tag: "-1" none, "0" screen,
// "1" printer.
#pragma once

#include "toolkit/window.h"

namespace quarlo {

class PrintDestination : public tk::Window {
 public:
  PrintDestination() : tk::Window("Prtwhere") {}
  tk::Ref<tk::Frame> fraPrtTo;
  tk::Ref<tk::OptionButton> optPrinter;
  tk::Ref<tk::OptionButton> optScreen;
  tk::Ref<tk::CommandButton> cmdOK;
  tk::Ref<tk::CommandButton> cmdCancel;

  void cmdOK_Click();
  void cmdCancel_Click();

 protected:
  void build() override;
  void onLoad() override;
};

// Loaded when first asked for; it stays loaded, only hidden, afterwards.
PrintDestination& Prtwhere();

}  // namespace quarlo
