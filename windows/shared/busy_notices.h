// The please-wait window shown while a loan file is read or written, and the
// printing notice shown while a schedule prints (the program context owns
// both and shows them: windows/shared/program_context.h).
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

// What the printing notice's lower line says once a printout has waited
// for its printer a while.
inline constexpr const char* kPrintCancelHint = "Press Esc to cancel";

// Five carriage returns put a one-line message on the sixth line of the
// please-wait label.
inline constexpr const char* kPlsWaitLead = "\r\r\r\r\r";

}  // namespace quarlo
