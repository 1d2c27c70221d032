// The please-wait window shown while a loan file is read or written, and the
// printing notice shown while a schedule prints.
#pragma once

#include <string>

#include "toolkit/window.h"

namespace quarlo {

class PlsWaitWindow : public tk::Window {
 public:
  PlsWaitWindow() : tk::Window("PLSWAIT") {}
  tk::Ref<tk::Label> lblTitle;
  tk::Ref<tk::Label> lblMsgline;

 protected:
  void build() override;
};

class PrintingNotice : public tk::Window {
 public:
  PrintingNotice() : tk::Window("Frmprntg") {}
  tk::Ref<tk::Label> Label1;
  tk::Ref<tk::Label> Label2;

 protected:
  void build() override;
};

// The notices, loaded when first asked for (as a window is when one of its
// controls is used). Ask each time: unloading frees the controls.
PlsWaitWindow& PLSWAIT();
PrintingNotice& Frmprntg();

// Shows the please-wait window with a one-line message and sends it to the
// terminal at once, before the work that keeps the program busy.
void ShowPleaseWait(const std::string& message);

// Shows the printing notice and sends it to the terminal at once, before the
// schedule prints.
void ShowPrintingNotice();

// Five carriage returns put a one-line message on the sixth line of the
// please-wait label.
inline constexpr const char* kPlsWaitLead = "\r\r\r\r\r";

}  // namespace quarlo
