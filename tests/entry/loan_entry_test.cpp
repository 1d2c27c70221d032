// The entry's one declaration of its fields, held against the loan data
// file and the preferences it is read from and written to.
#include "entry/loan_entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "files/line_file.h"
#include "files/loan_file.h"
#include "loan/calendar.h"
#include "tests/support/scratch_dir.h"

namespace quarlo {
namespace {

// An entry whose every field holds a value of its own, so a field that
// lands on another's line shows.
LoanEntry Distinct() {
  LoanEntry e;
  e.name = "Acme";
  e.amount = "1000.00";
  e.rate = "9.50";
  e.term = "36";
  e.firstDue = "03/06/1996";
  e.payment = "31.99";
  e.oddDays = "4";
  e.funded = "02/06/1996";
  e.frequency = 3;
  e.fixedPrincipal = 1;
  e.fullPayout = 0;
  e.method = 1;
  return e;
}

using LoanEntryFileTest = ScratchDir;

TEST_F(LoanEntryFileTest, EachFieldIsWrittenOnTheLineItsDeclarationNames) {
  ASSERT_EQ(files::WriteLoanFields(PathOf("LOAN.qrl"), LoanFileOfEntry(Distinct(), 4)), 0);
  const std::string bytes = Get("LOAN.qrl");
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", at);
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  // The fields with a line of their own; those kept by key follow them.
  const auto onLines = std::count_if(kEntryFields.begin(), kEntryFields.end(),
                                     [](const EntryFieldSpec& spec) { return spec.fileLine > 0; });
  ASSERT_GE(lines.size(), static_cast<std::size_t>(onLines));
  const LoanEntry e = Distinct();
  std::set<int> seen;
  for (const EntryFieldSpec& spec : kEntryFields) {
    if (spec.fileLine == 0) continue;
    SCOPED_TRACE(spec.fileLine);
    EXPECT_TRUE(seen.insert(spec.fileLine).second);  // one field a line
    const std::string& line = lines.at(spec.fileLine - 1);
    if (spec.text)
      EXPECT_EQ(line, e.*spec.text);
    else if (spec.number)
      EXPECT_EQ(line, " " + std::to_string(e.*spec.number) + " ");
    else
      EXPECT_EQ(line, " 4 ");  // the day pair
  }
}

TEST(LoanEntry, AFileReadBackGivesTheEntryAndOnlyValuesTheWindowCanShow) {
  EXPECT_EQ(EntryOfLoanFile(LoanFileOfEntry(Distinct(), 2), LoanEntry{}), Distinct());
  files::LoanFileFields odd = LoanFileOfEntry(Distinct(), 2);
  odd.frequency = 9;
  odd.fixedPrincipal = 2;
  odd.interestMethod = -1;
  const LoanEntry base = NewEntry(ProgramDefaults{});
  const LoanEntry read = EntryOfLoanFile(odd, base);
  EXPECT_EQ(read.frequency, base.frequency);
  EXPECT_EQ(read.fixedPrincipal, base.fixedPrincipal);
  EXPECT_EQ(read.method, base.method);
  EXPECT_EQ(read.fullPayout, 0);  // the file's, which a box can show
  EXPECT_EQ(read.amount, "1000.00");
}

// A field kept after the thirteen lines, by key: written only when it
// differs from what a file without it stands for, read back by its key, a
// file without it giving that default and a number that is none leaving
// the entry as it was. Made-up rows stand in for such fields.
TEST(LoanEntry, AFieldKeptByKeyIsWrittenOnlyWhenItIsNotItsDefault) {
  const EntryFieldSpec text{.field = EntryField::Name,
                            .kind = EntryFieldKind::Number,
                            .fileKey = "a-charge",
                            .fileDefault = "0.00",
                            .text = &LoanEntry::payment};
  const EntryFieldSpec number{.field = EntryField::FixedPrincipal,
                              .kind = EntryFieldKind::Check,
                              .fileKey = "a-count",
                              .fileDefault = "0",
                              .lowest = 0,
                              .highest = 1,
                              .number = &LoanEntry::fixedPrincipal};
  LoanEntry entry;
  entry.payment = "0.00";
  entry.fixedPrincipal = 0;
  files::LoanFileFields file;
  PutInFile(text, entry, file);
  PutInFile(number, entry, file);
  EXPECT_TRUE(file.values.empty()) << "the defaults are no values";
  EXPECT_EQ(FileTextOf(text, file), "0.00");
  EXPECT_EQ(FileNumberOf(number, file), std::optional<std::int16_t>(0));

  entry.payment = "12.50";
  entry.fixedPrincipal = 1;
  PutInFile(text, entry, file);
  PutInFile(number, entry, file);
  EXPECT_EQ(file.values, (std::vector<files::LoanFileValue>{{"a-charge", "12.50"}, {"a-count", "1"}}));
  EXPECT_EQ(FileTextOf(text, file), "12.50");
  EXPECT_EQ(FileNumberOf(number, file), std::optional<std::int16_t>(1));
  file.SetValue("a-count", "one");
  EXPECT_EQ(FileNumberOf(number, file), std::nullopt);
  // The fields of the thirteen lines are read from their lines.
  EXPECT_EQ(FileTextOf(SpecOf(EntryField::Amount), LoanFileOfEntry(Distinct(), 1)), "1000.00");
}

TEST(LoanEntry, ValuesNoFieldKeepsAreTheOnesASaveGivesBack) {
  files::LoanFileFields file = LoanFileOfEntry(Distinct(), 1);
  file.values = {{"from-a-later-program", "x"}, {"another", ""}};
  EXPECT_EQ(UnknownFileValues(file), file.values);
  // Every field that is kept by key is known.
  for (const EntryFieldSpec& spec : kEntryFields)
    if (!spec.fileKey.empty()) {
      file.values.push_back({std::string(spec.fileKey), "1"});
      EXPECT_EQ(UnknownFileValues(file).size(), 2u) << spec.fileKey;
    }
}

// The plan is kept after the thirteen lines, a part a key as the command
// line names it, and only the parts it has: a loan without one is the
// thirteen lines. A value that does not read is passed over.
TEST(LoanEntry, APlanIsKeptByKeyAPartAValue) {
  LoanEntry entry = Distinct();
  EXPECT_TRUE(LoanFileOfEntry(entry, 1).values.empty());
  entry.plan = {.skipMonths = (1 << 6) | (1 << 7), .extra = {12, 500}, .interestOnlyPayments = 3};
  const files::LoanFileFields file = LoanFileOfEntry(entry, 1);
  EXPECT_EQ(file.values, (std::vector<files::LoanFileValue>{
                             {"skip-months", "jul,aug"}, {"extra", "12:500.00"}, {"interest-only", "3"}}));
  EXPECT_EQ(EntryOfLoanFile(file, LoanEntry{}).plan, entry.plan);
  EXPECT_TRUE(UnknownFileValues(file).empty());

  files::LoanFileFields damaged = file;
  damaged.SetValue("extra", "twelve:500");
  damaged.SetValue("balloon-after", "60");
  const LoanEntry read = EntryOfLoanFile(damaged, LoanEntry{});
  EXPECT_EQ(read.plan,
            (PaymentPlan{.skipMonths = (1 << 6) | (1 << 7), .balloonPayment = 60, .interestOnlyPayments = 3}));
}

TEST(LoanEntry, ANewEntryTakesWhatThePreferencesHold) {
  SetTodayOverride(MakeDate(1996, 2, 6));
  ProgramDefaults d;
  d.companyName = "  Acme Lending ";
  d.defaultRate = " 9.50";
  d.defaultFrequency = 7;  // none: Monthly
  d.defaultFixedPrincipal = 3;
  d.defaultFullPayout = 0;
  d.defaultMethod = 1;
  const LoanEntry e = NewEntry(d);
  SetTodayOverride(std::nullopt);
  EXPECT_EQ(e.name, "Acme Lending");
  EXPECT_EQ(e.rate, "9.50");
  EXPECT_EQ(e.frequency, 1);
  EXPECT_EQ(e.fixedPrincipal, 1);
  EXPECT_EQ(e.fullPayout, 0);
  EXPECT_TRUE(e.ExactDays());
  EXPECT_EQ(e.funded, "02/06/1996");
  EXPECT_EQ(e.firstDue, "");  // proposed by the Okay step
}

}  // namespace
}  // namespace quarlo
