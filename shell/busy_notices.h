// The please-wait window shown while a loan file is read or written, and the
// printing notice shown while a schedule prints.
#pragma once

#include "toolkit/window.h"

namespace quarlo {

class PlsWaitWindow : public tk::Window {
 public:
  PlsWaitWindow() : tk::Window("PLSWAIT") {}
  tk::Label* lblTitle = nullptr;
  tk::Label* lblMsgline = nullptr;

 protected:
  void build() override;
};

class PrintingNotice : public tk::Window {
 public:
  PrintingNotice() : tk::Window("Frmprntg") {}
  tk::Label* Label1 = nullptr;
  tk::Label* Label2 = nullptr;

 protected:
  void build() override;
};

PlsWaitWindow& PLSWAIT();
PrintingNotice& Frmprntg();

// Five carriage returns put a one-line message on the sixth line of the
// please-wait label.
inline constexpr const char* kPlsWaitLead = "\r\r\r\r\r";

}  // namespace quarlo
