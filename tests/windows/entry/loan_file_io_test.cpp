// The entry window and its loan data file: writing, reading back, the
// messages of files that cannot be read and of saves that fail.

#include <filesystem>
#include <string>
#include <vector>

#include "entry_fixture.h"
#include "tests/support/full_disk.h"
#include "tests/support/golden.h"
#include "windows/entry/loan_file_io.h"

namespace {

// The thirteen field texts and choices of the window, to compare a round trip.
struct Shown {
  std::vector<std::string> texts;
  // The options are numbered from 1, so a frequency of 0 means that none of the six is chosen.
  int frequency = 0, method = 0, fix = 0, balDue = 0, pair = 0;
  // The defaulted comparison covers every member, so one added later is compared too. The
  // inequality used in the round trip is derived from it.
  bool operator==(const Shown&) const = default;
};

class LoanFileTest : public EntryTest {
 protected:
  // Takes a snapshot of what the window shows. The due day pair comes from the program's state
  // instead, so a test can change it without touching a control.
  Shown Read() {
    // Hides the fixture's session of the same name for the rest of this method.
    Shown s;
    for (tk::TextBox* t : std::initializer_list<tk::TextBox*>{w.txtName, w.txtAmount, w.txtRate, w.txtTerm, w.txtPymt1,
                                                              w.txtPymt, w.txtOdd, w.txtStartDt})
      s.texts.push_back(t->text());
    for (int i = 1; i <= 6; ++i)
      if (w.optFreq[i]->value()) s.frequency = i;
    s.method = w.optCalc[1]->value() ? 1 : 0;
    s.fix = w.chkFix->value();
    s.balDue = w.chkBalDue->value();
    s.pair = State().dueDays.pairIndex;
    return s;
  }
};

TEST_F(LoanFileTest, WrittenAndReadBackTheWindowShowsTheSameLoan) {
  Open();
  w.txtName->setText("  O'Brien, \"Dutch\" & Caf\x82 ");
  w.txtAmount->setText("1,000");
  w.txtRate->setText("8.50");
  w.txtTerm->setText("360.01");
  w.optCalc[1]->setValue(true);
  w.optFreq[6]->setValue(true);
  State().dueDays.pairIndex = 3;
  w.txtPymt1->setText("03/10/1996");
  w.txtPymt->setText("0.00");
  w.txtStartDt->setText("02/20/1996");
  w.chkFix->setValue(1);
  w.chkBalDue->setValue(0);
  const Shown written = Read();
  ASSERT_TRUE(Amort().WriteLoanFile(PathOf("LOAN1.QRL")));
  EXPECT_FALSE(State().unsavedInput);

  // Clear, then read the file back into the window.
  s.answer(tk::kNo);
  w.comClr->userClick();
  s.run();
  State().dueDays.pairIndex = 1;
  ASSERT_NE(Read(), written);
  Amort().ReadLoanFile(PathOf("LOAN1.QRL"));
  s.run();
  EXPECT_EQ(Read(), written);
  EXPECT_FALSE(State().unsavedInput);  // reading is no change of the user's
  EXPECT_TRUE(w.lblSMDt->visible);
  EXPECT_EQ(w.lblSMDt->caption(), "10th && 25th");  // the pair the file keeps
  EXPECT_EQ(Amort().walk.serial, quarlo::MakeDate(1996, 3, 10));
  EXPECT_TRUE(s.boxes().empty());
}

// A file of today (tests/files/golden/loan.qrl) and one holding values
// after its thirteen lines that this program does not know
// (loan-values.qrl) both open; saved again, each is as it was to the byte,
// and a changed field leaves the unknown values as they were. Clear starts
// a loan of its own: they go.
TEST_F(LoanFileTest, ValuesThisProgramDoesNotKnowAreKeptOnSave) {
  const std::filesystem::path golden(QUARLO_FILES_GOLDEN_DIR);
  for (const char* name : {"loan.qrl", "loan-values.qrl"}) {
    SCOPED_TRACE(name);
    const std::string bytes = golden::ReadBytes(golden / name).value_or("");
    ASSERT_FALSE(bytes.empty());
    Put("LOAN.QRL", bytes);
    ASSERT_TRUE(Amort().ReadLoanFile(PathOf("LOAN.QRL")));
    s.run();
    ASSERT_TRUE(Amort().WriteLoanFile(PathOf("SAVED.QRL")));
    EXPECT_EQ(Get("SAVED.QRL"), bytes);

    w.txtAmount->setText("30000.00");
    ASSERT_TRUE(Amort().WriteLoanFile(PathOf("SAVED.QRL")));
    std::string changed = bytes;
    changed.replace(changed.find("25000.00"), 8, "30000.00");
    EXPECT_EQ(Get("SAVED.QRL"), changed);
  }
  s.answer(tk::kNo);
  w.comClr->userClick();
  s.run();
  ASSERT_TRUE(Amort().WriteLoanFile(PathOf("NEW.QRL")));
  EXPECT_EQ(Get("NEW.QRL").find("[values"), std::string::npos);
}

// The prepaid finance charge and the disclosed APR are typed on the Truth
// in Lending window; the entry window keeps them with its loan: read from
// the file, saved back after the thirteen lines, beside values this
// program does not know, and gone with Clear. A change counts as unsaved.
TEST_F(LoanFileTest, TheTruthInLendingFieldsGoWithTheLoanAndItsFile) {
  const std::string thirteen =
      golden::ReadBytes(std::filesystem::path(QUARLO_FILES_GOLDEN_DIR) / "loan.qrl").value_or("");
  ASSERT_FALSE(thirteen.empty());
  const std::string withValues =
      thirteen + "[values 1]\r\nlater-value=x\r\nprepaid-finance-charge=150.00\r\ndisclosed-apr=9.125\r\n";
  Put("LOAN.QRL", withValues);
  ASSERT_TRUE(Amort().ReadLoanFile(PathOf("LOAN.QRL")));
  s.run();
  EXPECT_EQ(Amort().HeldText(quarlo::EntryField::PrepaidFinanceCharge), "150.00");
  EXPECT_EQ(Amort().Entry().disclosedApr, "9.125");
  ASSERT_TRUE(Amort().WriteLoanFile(PathOf("SAVED.QRL")));
  EXPECT_EQ(Get("SAVED.QRL"), thirteen +
                                  "[values 1]\r\nprepaid-finance-charge=150.00\r\ndisclosed-apr=9.125\r\n"
                                  "later-value=x\r\n");

  Amort().SetHeldText(quarlo::EntryField::DisclosedApr, "9.125");
  EXPECT_FALSE(State().unsavedInput) << "the same text is no change";
  Amort().SetHeldText(quarlo::EntryField::DisclosedApr, "");
  EXPECT_TRUE(State().unsavedInput);
  Amort().SetHeldText(quarlo::EntryField::PrepaidFinanceCharge, "0.00");
  ASSERT_TRUE(Amort().WriteLoanFile(PathOf("SAVED.QRL")));
  EXPECT_EQ(Get("SAVED.QRL"), thirteen + "[values 1]\r\nlater-value=x\r\n");

  Amort().SetHeldText(quarlo::EntryField::PrepaidFinanceCharge, "75.00");
  s.answer(tk::kNo);
  w.comClr->userClick();
  s.run();
  EXPECT_EQ(Amort().Entry().prepaidFinanceCharge, "0.00");
  EXPECT_EQ(Amort().Entry().disclosedApr, "");
}

TEST_F(LoanFileTest, ReadingOpensTheEntryWindowWhenItIsClosed) {
  Put("LOAN.QRL",
      "Name\r\n500.00\r\n9.00\r\n24\r\n 2 \r\n 1 \r\n05/06/1996\r\n0.00\r\n 0 \r\n 1 \r\n4\r\n02/06/1996\r\n 0 \r\n");
  Amort().ReadLoanFile(PathOf("LOAN.QRL"));
  s.run();
  EXPECT_TRUE(State().entryWindowOpen());
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.txtAmount->text(), "500.00");
  EXPECT_TRUE(w.optFreq[2]->value());
  EXPECT_EQ(w.txtOdd->text(), "4");  // a method switch on loading keeps the file's odd days
  EXPECT_FALSE(State().unsavedInput);
}

TEST_F(LoanFileTest, AFrequencyOutsideTheTableLeavesTheSelectionAndTheRestApplies) {
  Open();
  // Option 2 is not the one a fresh window starts with, so finding it afterwards shows that the 9
  // in the file neither chose nor reset anything. The label is shown by hand for the same reason:
  // the load must hide it.
  w.optFreq[2]->setValue(true);
  w.lblSMDt->visible = true;
  Put("ODD.QRL",
      "Name\r\n500.00\r\n9.00\r\n24\r\n 9 \r\n 1 \r\n05/06/1996\r\n0.00\r\n 0 \r\n 1 \r\n0\r\n02/06/1996\r\n 0 \r\n");
  Amort().ReadLoanFile(PathOf("ODD.QRL"));
  s.run();
  EXPECT_TRUE(w.optFreq[2]->value());
  EXPECT_FALSE(w.lblSMDt->visible);
  EXPECT_EQ(w.txtAmount->text(), "500.00");
  EXPECT_TRUE(s.boxes().empty());
}

TEST_F(LoanFileTest, AFileThatCannotBeReadIsReportedAndChangesNothing) {
  // A complete file of thirteen lines from which the bad ones are cut. Dropping the last " 0 "
  // line leaves twelve. Searching for " 1 " followed by "03" finds the sixth line, so the two
  // cases built on it replace the fifth, the frequency.
  const std::string good =
      "N\r\n1.00\r\n2.00\r\n3\r\n 1 \r\n 1 \r\n03/06/1996\r\n0.00\r\n 0 \r\n 1 \r\n0\r\n02/06/1996\r\n 0 \r\n";
  struct Case {
    const char* what;
    std::string bytes;  // empty name: no file
    bool directory;
    const char* title;
    std::string text;
    // True where the path cannot be opened at all, false where the file opens but its contents
    // fail. Only the first kind empties currentFileSpec.
    bool forgetsFile;
  } cases[] = {
      {"twelve lines", good.substr(0, good.rfind(" 0 \r\n")), false, "Input past end of file",
       "Unexpected error reading file.\r\nCheck your data - it may be incomplete.", false},
      {"empty", "", false, "Input past end of file",
       "Unexpected error reading file.\r\nCheck your data - it may be incomplete.", false},
      {"a number too big", "N\r\n1\r\n2\r\n3\r\n 99999 \r\n" + good.substr(good.find(" 1 \r\n03")), false, "Overflow",
       "Error trying to access file", false},
      {"binary in a number line", "N\r\n1\r\n2\r\n3\r\n\x01\xff\r\n" + good.substr(good.find(" 1 \r\n03")), false,
       "Type mismatch", "Error trying to access file", false},
      {"a directory in its place", "", true, "Path/File access error", "", true},
      {"a missing file", "-", false, "File not found", "", true},
  };
  Open();
  // Differs from the 1.00 in the good text, so a file applied in part before the error would show
  // up in the comparison with the earlier snapshot.
  w.txtAmount->setText("777.00");
  State().unsavedInput = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = PathOf(std::string("BAD-") + (c.directory ? "DIR" : "FILE") + ".QRL");
    // Several cases share the name BAD-FILE, so what the round before left is removed first. Then
    // a directory is made, or the bytes are written, or, for "-", nothing is put there; empty
    // bytes still give an empty file.
    std::filesystem::remove_all(path);
    if (c.directory)
      std::filesystem::create_directory(path);
    else if (c.bytes != "-")
      Put(std::filesystem::path(path).filename().string(), c.bytes);
    // Set again in each round, since some cases empty it.
    State().currentFileSpec = "dir|BAD.QRL";
    const Shown before = Read();
    const int beeps = s.beeps();
    s.answer(tk::kOk);
    Amort().ReadLoanFile(path);
    s.run();
    ASSERT_FALSE(s.boxes().empty());
    EXPECT_EQ(s.boxes().back().request.title, c.title);
    EXPECT_EQ(s.boxes().back().request.text, c.text.empty() ? "Unable to open file " + path : c.text);
    EXPECT_EQ(s.beeps(), beeps + 1);
    EXPECT_EQ(Read(), before);
    EXPECT_EQ(State().currentFileSpec.empty(), c.forgetsFile);
  }
}

TEST_F(LoanFileTest, AFailedSaveKeepsTheInputUnsavedAndTheEarlierFileWhole) {
  Open();
  Put("LOAN1.QRL", "the earlier loan");
  w.txtAmount->setText("2500");
  ASSERT_TRUE(State().unsavedInput);
  State().currentFileSpec = dir.string() + "|LOAN1.QRL";
  // A disk that fills up mid-save: files may grow to 16 bytes only (this
  // fails for root too, unlike permissions).
  s.answer(tk::kOk);
  // Starts as true so that the false expected below must come from the call.
  bool written = true;
  {
    // The inner block confines the full disk to the write; the message and the files are looked at
    // after it has ended.
    FullDisk full;
    ASSERT_TRUE(full.ok());
    written = Amort().WriteLoanFile(PathOf("LOAN1.QRL"));
  }
  s.run();
  EXPECT_FALSE(written);
  ASSERT_EQ(s.boxes().size(), 1u);
  EXPECT_EQ(s.boxes()[0].request.title, "Disk full");
  EXPECT_EQ(s.boxes()[0].request.text, "Error trying to access file");
  EXPECT_EQ(s.beeps(), 1);
  EXPECT_TRUE(State().unsavedInput);  // so the exit still asks
  EXPECT_EQ(Get("LOAN1.QRL"), "the earlier loan");
  EXPECT_EQ(NamesHeld(), std::vector<std::string>{"LOAN1.QRL"});  // no half-written file beside it
  // A full disk does not make the program forget the file, unlike a path that cannot be opened for
  // saving.
  EXPECT_EQ(State().currentFileSpec, dir.string() + "|LOAN1.QRL");
}

TEST_F(LoanFileTest, ASaveToANameThatLeadsNowhereForgetsTheFile) {
  Open();
  // A directory already holds the name, so no file can be written there.
  std::filesystem::create_directory(PathOf("ADIR.QRL"));
  State().currentFileSpec = dir.string() + "|ADIR.QRL";
  s.answer(tk::kOk);
  EXPECT_FALSE(Amort().WriteLoanFile(PathOf("ADIR.QRL")));
  s.run();
  ASSERT_EQ(s.boxes().size(), 1u);
  EXPECT_EQ(s.boxes()[0].request.title, "Path/File access error");
  EXPECT_EQ(s.boxes()[0].request.text, "Unable to save file " + PathOf("ADIR.QRL"));
  EXPECT_TRUE(State().currentFileSpec.empty());
}

TEST_F(LoanFileTest, SaveLoanFileAsksBeforeReplacingAndNoWritesNothing) {
  Open();
  Put("LOAN1.QRL", "the earlier loan");
  w.txtAmount->setText("2500");
  State().currentFileSpec = dir.string() + "|LOAN1.QRL";
  s.key("Enter").answer(tk::kNo);  // the dialog's name, then No to "already exists"
  Amort().SaveLoanFile();
  s.run();
  // Only the overwrite question is counted here; the dialog that takes the name is not among the
  // boxes.
  ASSERT_EQ(s.boxes().size(), 1u);
  EXPECT_EQ(s.boxes()[0].request.title, "FILE EXISTS");
  EXPECT_EQ(s.boxes()[0].request.text, PathOf("LOAN1.QRL") + "\r\nalready exists.  Overwrite?");
  EXPECT_EQ(s.boxes()[0].request.buttons, tk::kYesNo);
  EXPECT_EQ(s.boxes()[0].request.defaultButton, 2);  // No
  EXPECT_EQ(Get("LOAN1.QRL"), "the earlier loan");
  EXPECT_TRUE(State().unsavedInput);
  // The chosen path is remembered even though the answer was No and nothing was written.
  EXPECT_EQ(State().lastFileSpec, PathOf("LOAN1.QRL"));

  s.key("Enter").answer(tk::kYes);
  Amort().SaveLoanFile();
  s.run();
  // The name is empty, so the file begins with a bare line end. The amount follows as set, without
  // decimals, because the field was never left, and then the rate: 2 + 4 + 2 + 4 makes the twelve
  // characters.
  EXPECT_EQ(Get("LOAN1.QRL").substr(0, 12), "\r\n2500\r\n0.00");
  EXPECT_FALSE(State().unsavedInput);
}

}  // namespace

namespace {

// Ended from outside with input not saved: the fields go to a file of their
// own, never over another, and read back as a loan; the notice names it.
TEST_F(LoanFileTest, UnsavedInputIsKeptInARecoveryFileOfItsOwn) {
  // Asked first with the window closed and then with it open but unchanged: both give no notice,
  // as there is nothing to keep.
  EXPECT_EQ(Amort().SaveRecoveryFile(), std::nullopt);  // no entry window
  Open();
  EXPECT_EQ(Amort().SaveRecoveryFile(), std::nullopt);  // nothing unsaved
  w.txtAmount->setText("4321.00");
  const auto first = Amort().SaveRecoveryFile();
  // The same input is kept a second time without any change, which must give a new name instead of
  // replacing the first file.
  const auto second = Amort().SaveRecoveryFile();
  ASSERT_TRUE(first && second);
  const std::string kept = "quarlo: the input not yet saved is kept in ";
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  // What follows the prefix is the path.
  ASSERT_EQ(first->rfind(kept, 0), 0u) << *first;
  const std::string path = first->substr(kept.size());
  EXPECT_EQ(path.rfind(PathOf("recovered-"), 0), 0u) << path;
  EXPECT_EQ(path.substr(path.size() - 4), ".qrl");
  EXPECT_NE(*first, *second);
  EXPECT_TRUE(State().unsavedInput);  // kept, not saved where the user meant
  // Changed so that the 4321.00 seen at the end must come from the recovery file.
  w.txtAmount->setText("1.00");
  Amort().ReadLoanFile(path);
  s.run();
  EXPECT_EQ(w.txtAmount->text(), "4321.00");
}

}  // namespace
