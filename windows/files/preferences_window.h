// The preferences window: the company's name, its usual rate, frequency,
// payment options and interest method, which every new entry window and
// calculator starts from. Shown modally by File, Preferences; loaded afresh
// each time, so it shows the defaults in force, and unloaded by Save,
// Cancel (Esc) and a failed save. Only Save changes the file and the
// defaults; windows already open keep what they were filled with.
#pragma once

#include "toolkit/window.h"
#include "windows/files/preference_fields.h"

namespace quarlo {

struct ProgramState;

class PreferencesWindow : public tk::Window {
 public:
  // The defaults it shows and saves are `state`'s.
  explicit PreferencesWindow(ProgramState& state) : tk::Window("Prefs"), state_(state) {}

  tk::Ref<tk::Label> Label1;
  tk::Ref<tk::TextBox> txtName;
  tk::Ref<tk::Label> Label3;
  tk::Ref<tk::TextBox> txtRate;
  tk::Ref<tk::Frame> frmFreq;
  tk::Ref<tk::OptionButton> optFreq[7];  // 1 to 6, as the frequencies are numbered
  tk::Ref<tk::Label> Label7;
  tk::Ref<tk::Frame> fraOtherOpts;
  tk::Ref<tk::CheckBox> chkFix;
  tk::Ref<tk::Label> Label2;
  tk::Ref<tk::CheckBox> chkBalDue;
  tk::Ref<tk::Label> Label4;
  tk::Ref<tk::PictureBox> Picture1;
  tk::Ref<tk::Label> Label8;
  tk::Ref<tk::OptionButton> optCalc[2];
  tk::Ref<tk::Label> Label5;
  tk::Ref<tk::CommandButton> cmdSave;
  tk::Ref<tk::CommandButton> cmdReset;
  tk::Ref<tk::CommandButton> cmdCancel;

  // Writes the six lines to the preferences file (the one the defaults came
  // from, else the user's own), what follows them there kept as it stands,
  // then takes them as the program's defaults and closes. A bi-weekly or
  // semi-monthly frequency with 30-day months is asked about first; No keeps
  // the window open with nothing saved. A failed write is reported, leaves
  // the old file and the defaults as they were, and closes the window.
  void cmdSave_Click();
  // Puts the built-in defaults into the fields once confirmed; nothing is
  // written until Save.
  void cmdReset_Click();
  void cmdCancel_Click();

  // What the fields hold now.
  PreferenceFields Fields() const;

 protected:
  void build() override;
  void onLoad() override;

 private:
  void ShowFields(const PreferenceFields& fields);
  int SelectedFrequency() const;
  int SelectedMethod() const;
  void txtRate_LostFocus();
  void optFreq_LostFocus(int index);

  ProgramState& state_;
};

}  // namespace quarlo
