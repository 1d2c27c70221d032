/*
 * Lays out the preferences form, moves values between its controls and PreferenceFields, and on
 * Save writes them to the preferences file. build() creates the controls and their handlers and
 * has to run before onLoad(), which fills them through ShowFields; Reset fills them the same way,
 * and Fields() reads them back for Save. Edits live only in the controls until then, and
 * state_.defaults changes only after the file has been written. The exact-days rule is checked
 * when the focus leaves a special frequency and again on Save, because the first check can be
 * bypassed.
 */
#include "windows/files/preferences_window.h"

#include <string>

#include "files/preferences_file.h"
#include "files/preferences_location.h"
#include "toolkit/toolkit.h"
#include "windows/shared/form_helpers.h"
#include "windows/shared/preference_save.h"
#include "windows/shared/program_state.h"

namespace quarlo {
namespace {

constexpr int kEnter = 13;

const std::string& NL = tk::NL;

// Asked when a special frequency is left for the other options.
const std::string kLeavingConflict = "Bi-weekly and Semi-monthly payment schedules REQUIRE" + NL +
                                     "that interest be calculated using exact number of days." + NL +
                                     "Do you want to reset the calculation method to 'Exact" + NL + "Days' now?";

// Asked when such a frequency is saved.
const std::string kSavingConflict = "Bi-weekly and Semi-monthly payment schedules" + NL +
                                    "REQUIRE that interest be calculated using exact" + NL + "number of days." + NL +
                                    NL + "Do you want to reset the calculation method to" + NL + "'Exact Days' now?";

}  // namespace

// A container has to be put before the controls that name it in `.in`, since its reference is read
// at that moment. Handlers are attached last, once every control they reach exists.
void PreferencesWindow::build() {
  // clang-format off
  declare({.caption = "Program Preferences (defaults)", .at = {0, 3}, .size = {22, 73}, .bg = tk::kCyan,
           .fg = tk::kBlack, .helpTopic = "Program Preferences"});
  Label1 = &put<tk::Label>({.name = "Label1", .at = {0, 2}, .size = {1, 23}, .tab = 0,
                            .caption = "Company/Lender's &Name:", .align = tk::Align::Right});
  txtName = &put<tk::TextBox>({.name = "txtName", .at = {0, 25}, .size = {1, 43}, .tab = 1, .bg = tk::kWhite});
  Label3 = &put<tk::Label>({.name = "Label3", .at = {2, 20}, .size = {1, 23}, .tab = 2,
                            .caption = "Default Interest &Rate:", .align = tk::Align::Right});
  txtRate = &put<tk::TextBox>({.name = "txtRate", .at = {2, 43}, .size = {1, 8}, .tab = 3, .bg = tk::kWhite,
                               .text = "0.00"});
  frmFreq = &put<tk::Frame>({.name = "frmFreq", .at = {4, 2}, .size = {9, 34}, .tab = 4,
                             .caption = "&Frequency of Payments:"});
  // The array index is the stored frequency number, so slot 0 is never filled and loops run from 1
  // to 6.
  optFreq[1] = &put<tk::OptionButton>({.name = "optFreq", .index = 1, .in = frmFreq, .at = {0, 8}, .size = {1, 16},
                                       .tab = 5, .caption = "Monthly", .value = 1});
  optFreq[2] = &put<tk::OptionButton>({.name = "optFreq", .index = 2, .in = frmFreq, .at = {1, 8}, .size = {1, 16},
                                       .tab = 6, .caption = "Quarterly"});
  optFreq[3] = &put<tk::OptionButton>({.name = "optFreq", .index = 3, .in = frmFreq, .at = {2, 8}, .size = {1, 16},
                                       .tab = 7, .caption = "Semi-Annual"});
  optFreq[4] = &put<tk::OptionButton>({.name = "optFreq", .index = 4, .in = frmFreq, .at = {3, 8}, .size = {1, 16},
                                       .tab = 8, .caption = "Annual"});
  Label7 = &put<tk::Label>({.name = "Label7", .in = frmFreq, .at = {4, 8}, .size = {1, 16}, .tab = 9,
                            .caption = "... Special ...", .fg = tk::kBlue});
  optFreq[5] = &put<tk::OptionButton>({.name = "optFreq", .index = 5, .in = frmFreq, .at = {5, 8}, .size = {1, 16},
                                       .tab = 10, .caption = "Bi-Weekly", .fg = tk::kBlue});
  optFreq[6] = &put<tk::OptionButton>({.name = "optFreq", .index = 6, .in = frmFreq, .at = {6, 8}, .size = {1, 17},
                                       .tab = 11, .caption = "Semi-Monthly", .fg = tk::kBlue});
  fraOtherOpts = &put<tk::Frame>({.name = "fraOtherOpts", .at = {4, 37}, .size = {9, 32}, .tab = 12,
                                  .caption = "Defaults for Other O&ptions:"});
  chkFix = &put<tk::CheckBox>({.name = "chkFix", .in = fraOtherOpts, .at = {1, 1}, .size = {1, 28}, .tab = 13,
                               .caption = "F&ixed Principal Payments"});
  Label2 = &put<tk::Label>({.name = "Label2", .in = fraOtherOpts, .at = {2, 5}, .size = {2, 24}, .tab = 14,
                            .caption = "(Use periodic pymt as a 'fixed' principal pymt)", .fg = tk::kDarkGrey});
  chkBalDue = &put<tk::CheckBox>({.name = "chkBalDue", .in = fraOtherOpts, .at = {4, 1}, .size = {1, 28}, .tab = 15,
                                  .caption = "F&ull Payout on Last Pymt", .value = 1});
  Label4 = &put<tk::Label>({.name = "Label4", .in = fraOtherOpts, .at = {5, 5}, .size = {2, 24}, .tab = 16,
                            .caption = "(Adjust last scheduled pymt for full payout)", .fg = tk::kDarkGrey});
  // Holds the two method options apart from the frequencies, so that each set keeps a selection of
  // its own.
  Picture1 = &put<tk::PictureBox>({.name = "Picture1", .at = {13, 2}, .size = {3, 67}, .tab = 17});
  Label8 = &put<tk::Label>({.name = "Label8", .in = Picture1, .at = {0, 0}, .size = {1, 25}, .tab = 18,
                            .caption = "&Calculate interest using:", .fg = tk::kBlue});
  // Here too the index is the stored value: 0 for 30-day months, 1 for exact days. The checks on
  // optCalc[1] below depend on this order.
  optCalc[0] = &put<tk::OptionButton>({.name = "optCalc", .index = 0, .in = Picture1, .at = {0, 26}, .size = {1, 23},
                                       .tab = 19, .caption = "Equal 30 day months", .fg = tk::kBlue, .value = 1});
  optCalc[1] = &put<tk::OptionButton>({.name = "optCalc", .index = 1, .in = Picture1, .at = {0, 51}, .size = {1, 14},
                                       .tab = 20, .caption = "Exact days", .fg = tk::kBlue});
  Label5 = &put<tk::Label>({.name = "Label5", .at = {16, 2}, .size = {1, 67}, .tab = 21,
                            .caption = "*** NOTE: All defaults may be overridden on entry screens ***",
                            .fg = tk::kRed, .align = tk::Align::Centre});
  cmdSave = &put<tk::CommandButton>({.name = "cmdSave", .at = {17, 2}, .size = {3, 16}, .tab = 22,
                                     .caption = "&Save"});
  cmdReset = &put<tk::CommandButton>({.name = "cmdReset", .at = {17, 28}, .size = {3, 16}, .tab = 23,
                                      .caption = "Re&set Values"});
  cmdCancel = &put<tk::CommandButton>({.name = "cmdCancel", .at = {17, 53}, .size = {3, 16}, .tab = 24,
                                       .caption = "&Cancel", .isCancel = true});
  // clang-format on

  txtName->onGotFocus = [] { SelectActiveText(); };
  txtRate->onGotFocus = [] { SelectActiveText(); };
  txtRate->onLostFocus = [this] { txtRate_LostFocus(); };
  // Enter walks the fields in the order a new default is usually set.
  txtName->onKeyPress = [this](int& ascii) {
    if (ascii != kEnter) return;
    txtRate->setFocus();
    ascii = 0;
  };
  // Moving on from here takes the focus off the rate, so txtRate_LostFocus still gets to rewrite
  // or refuse what was typed.
  txtRate->onKeyPress = [this](int& ascii) {
    if (ascii != kEnter) return;
    // Goes to the option now selected, not to the first one, so walking through with Enter arrives
    // at the current choice.
    optFreq[SelectedFrequency()]->setFocus();
    ascii = 0;
  };
  for (int i = 1; i <= 6; ++i) {
    optFreq[i]->onKeyPress = [this](int& ascii) {
      if (ascii != kEnter) return;
      chkFix->setFocus();
      ascii = 0;
    };
    // `i` is captured by value: the handler runs long after the loop and needs the number of the
    // option being left.
    optFreq[i]->onLostFocus = [this, i] { optFreq_LostFocus(i); };
  }
  chkFix->onKeyPress = [this](int& ascii) {
    if (ascii == kEnter) chkBalDue->setFocus();
  };
  chkBalDue->onKeyPress = [this](int& ascii) {
    if (ascii != kEnter) return;
    optCalc[SelectedMethod()]->setFocus();
    ascii = 0;
  };
  for (tk::OptionButton* o : optCalc) {
    o->onKeyPress = [this](int& ascii) {
      if (ascii == kEnter) cmdSave->setFocus();
    };
  }
  cmdSave->onClick = [this] { cmdSave_Click(); };
  cmdReset->onClick = [this] { cmdReset_Click(); };
  cmdCancel->onClick = [this] { cmdCancel_Click(); };
}

// The stored defaults may hold numbers no control can show; FieldsFromDefaults replaces those
// before ShowFields uses them as indexes.
void PreferencesWindow::onLoad() { ShowFields(FieldsFromDefaults(state_.defaults)); }

// Expects a frequency of 1 to 6 and a method of 0 or 1, as FieldsFromDefaults delivers them,
// because both index the option arrays unchecked. Only the chosen option is set; clearing the
// others is left to the option group.
void PreferencesWindow::ShowFields(const PreferenceFields& fields) {
  txtName->setText(fields.nameText);
  txtRate->setText(fields.rateText);
  optFreq[fields.frequency]->setValue(true);
  chkFix->setValue(fields.fixedPrincipal);
  chkBalDue->setValue(fields.fullPayout);
  optCalc[fields.method]->setValue(true);
}

// The texts are returned exactly as they stand in the boxes, blanks included; DefaultsFromFields
// trims them later.
PreferenceFields PreferencesWindow::Fields() const {
  PreferenceFields fields;
  fields.nameText = txtName->text();
  fields.rateText = txtRate->text();
  fields.frequency = static_cast<std::int16_t>(SelectedFrequency());
  fields.fixedPrincipal = static_cast<std::int16_t>(chkFix->value());
  fields.fullPayout = static_cast<std::int16_t>(chkBalDue->value());
  fields.method = static_cast<std::int16_t>(SelectedMethod());
  return fields;
}

// One option of each group is always selected; the first counts otherwise.
int PreferencesWindow::SelectedFrequency() const {
  for (int i = 1; i <= 6; ++i)
    if (optFreq[i]->value()) return i;
  // The fallback also keeps the result usable as an index into optFreq, where 0 would reach the
  // empty slot.
  return 1;
}

int PreferencesWindow::SelectedMethod() const { return optCalc[1]->value() ? 1 : 0; }

void PreferencesWindow::txtRate_LostFocus() {
  // Text without a leading number takes this path too: "abc" becomes "0.00" with no message. Only
  // a number too large to hold yields no value.
  if (auto shown = RateFieldText(txtRate->text())) {
    txtRate->setText(*shown);
    return;
  }
  // A number beyond any rate: the field keeps what was typed, to be mended.
  tk::Beep();
  tk::MsgBox(tk::ErrorDescription(tk::RuntimeError::Overflow), tk::kOkOnly, "ERROR");
  txtRate->setFocus();
}

// Moving between the frequencies with the arrow keys, or on to the method
// options, asks nothing; leaving the group for anything else does.
void PreferencesWindow::optFreq_LostFocus(int index) {
  // The focus has already moved when this runs, so the active control is the one being entered. If
  // there is none, the check below still applies.
  const tk::Control* incoming = tk::ActiveControl();
  if (incoming && incoming->kind() == tk::ControlKind::OptionButton) return;
  // `index` is the option being left. Leaving 5 with 30-day months selected asks; leaving 1 never
  // does, nor does leaving 5 once exact days is selected.
  if (!RequiresExactDays(index) || optCalc[1]->value()) return;
  tk::Beep();
  if (tk::MsgBox(kLeavingConflict, tk::kYesNo, "CONFLICTING OPTIONS") == tk::kYes) {
    optCalc[1]->setFocus();
    optCalc[1]->setValue(true);
    // Ends on the check box that Enter leads to from the frequencies, wherever the user was
    // heading.
    chkFix->setFocus();
  } else {
    // With the focus back on the same option and the conflict still there, leaving for anything
    // but an option button asks again.
    optFreq[index]->setFocus();
  }
}

void PreferencesWindow::cmdSave_Click() {
  const int frequency = SelectedFrequency();
  // Repeated here because the focus can go from Bi-Weekly to the method options without a
  // question, and from there to Save.
  if (RequiresExactDays(frequency) && !optCalc[1]->value()) {
    tk::Beep();
    if (tk::MsgBox(kSavingConflict, tk::kYesNo, "CONFLICTING OPTIONS") != tk::kYes) {
      optFreq[frequency]->setFocus();
      return;
    }
    // Has to come before Fields() below, or the snapshot would still carry method 0.
    optCalc[1]->setValue(true);
  }
  // One snapshot serves both the file and the program's defaults, so the two cannot differ in what
  // was chosen.
  const PreferenceFields fields = Fields();
  // Back to the file the defaults come from, else the user's own. The six
  // lines are the window's; what follows them (the further preferences,
  // values of a later program) stays as the file holds it.
  const files::PreferencesSaveTarget target = files::PreparePreferencesSave(files::ProcessPreferencesPlaces());
  files::PreferencesFile file;
  // Reading first is what lets the write below put back the lines this window does not show. When
  // no target could be prepared, `file` keeps its initial values and is never written.
  if (target.error == 0) file = files::ReadPreferencesFile(target.path);
  // The file receives the texts as typed; the copy kept in state_ is trimmed by
  // DefaultsFromFields.
  file.defaults.companyName = fields.nameText;
  file.defaults.defaultRate = fields.rateText;
  file.defaults.defaultFrequency = fields.frequency;
  file.defaults.defaultFixedPrincipal = fields.fixedPrincipal;
  file.defaults.defaultFullPayout = fields.fullPayout;
  file.defaults.defaultMethod = fields.method;
  // An error from preparing the target skips the write and is reported in the same way as a failed
  // write.
  const int failure = target.error != 0 ? target.error : files::WritePreferencesFile(target.path, file);
  if (failure != 0) {
    // The old file is whole (the write replaces it only once complete) and
    // the defaults stay as they were.
    TellPreferencesSaveFailed(failure);
    unload();
    return;
  }
  // Starting from file.defaults means the further preferences now in force are those just read
  // from the file, not the ones state_ held before.
  state_.defaults = DefaultsFromFields(fields, file.defaults);
  unload();
}

void PreferencesWindow::cmdReset_Click() {
  // The second button, No, is the default, so pressing Enter by reflex keeps the fields as they
  // are.
  const int answer = tk::MsgBox("Do you really want to reset ALL defaults" + NL + "to the original program settings?",
                                tk::kYesNo + tk::kDefaultButton2, "PLEASE CONFIRM ACTION");
  if (answer == tk::kYes) ShowFields(FieldsFromDefaults(ProgramDefaults{}));
  // Runs after either answer, so the user starts again at the first field.
  txtName->setFocus();
}

// Nothing needs undoing: the edits are only in the controls, and the next load fills those from
// state_.defaults again.
void PreferencesWindow::cmdCancel_Click() { unload(); }

}  // namespace quarlo
