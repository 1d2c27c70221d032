// Fakes of everything the schedule report writes to or asks.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "schedule/report_devices.h"

namespace quarlo::testing {

// 25 rows of 80 characters, and a log of every wait for a key with the
// screen as it stood then.
class FakeTextScreen final : public TextScreen {
 public:
  // The entries of `keys` answer the waits in order; a wait beyond them is a test failure.
  explicit FakeTextScreen(std::vector<int> keys = {}) : keys_(keys.begin(), keys.end()) {
    rows_.assign(25, std::string(80, ' '));
  }

  // The cursor stays where it was; the count lets a test tell a wiped screen from one written
  // over.
  void Clear() override {
    rows_.assign(25, std::string(80, ' '));
    ++clears_;
  }
  void SetCursor(int row, int column) override {
    row_ = row;
    column_ = column;
  }
  // Text outside the 25 rows or past column 80 is dropped without wrapping or scrolling, though
  // the column still counts on.
  void Write(std::string_view text) override {
    for (char c : text) {
      if (row_ >= 1 && row_ <= 25 && column_ >= 1 && column_ <= 80) rows_[row_ - 1][column_ - 1] = c;
      ++column_;
    }
  }
  int WaitKey() override {
    // Esc is the answer when the script has run out, so that the report can end after the failure
    // is recorded, as ADD_FAILURE does not stop the test.
    int key = kEscapeKey;
    if (keys_.empty()) {
      ADD_FAILURE() << "the report waits for a key the test did not give\n" << Dump();
    } else {
      key = keys_.front();
      keys_.pop_front();
    }
    ++waits_;
    // Tests cut rows out of this log by position: one header line, then 25 rows of 82 characters
    // (80, the edge mark and the line end). A change of this layout must be followed there.
    log_ += "--- wait " + std::to_string(waits_) + ": cursor " + std::to_string(row_) + "," + std::to_string(column_) +
            ", key " + std::to_string(key) + " ---\n" + Dump();
    return key;
  }

  // Row 1..25 without its trailing blanks.
  std::string Row(int row) const {
    // Rows count from 1. In a blank row nothing is found, and npos + 1 wraps to 0, so the whole
    // text is erased.
    std::string text = rows_[row - 1];
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  // Every row in full with its right edge marked.
  std::string Dump() const {
    std::string out;
    for (const std::string& row : rows_) out += row + "|\n";
    return out;
  }
  const std::string& log() const { return log_; }
  int waits() const { return waits_; }
  int clears() const { return clears_; }
  bool keysLeft() const { return !keys_.empty(); }

 private:
  std::vector<std::string> rows_;
  std::deque<int> keys_;
  int row_ = 1;
  int column_ = 1;
  int waits_ = 0;
  int clears_ = 0;
  std::string log_;
};

// Keeps the bytes; an open, write or close attempt can be made to fail.
class FakePrinter final : public PrinterStream {
 public:
  // The attempt is counted before the lookup, so failed attempts count too and a retry has the
  // next number.
  std::optional<PrinterFailure> Open() override {
    ++opens;
    return Failure(openFailures, opens);
  }
  std::optional<PrinterFailure> Write(std::string_view text) override {
    ++writes;
    // A failed write keeps none of its text, so sending the same text again leaves no duplicate.
    if (auto failure = Failure(writeFailures, writes)) return failure;
    bytes.append(text);
    return std::nullopt;
  }
  std::optional<PrinterFailure> Close() override {
    ++closes;
    return Failure(closeFailures, closes);
  }
  void Abandon() override { ++abandons; }

  // Open does not empty this, so a test can fill it beforehand to play a destination that already
  // holds output.
  std::string bytes;
  int opens = 0, writes = 0, closes = 0, abandons = 0;
  std::map<int, PrinterFailure> openFailures;  // by attempt, counted from 1
  std::map<int, PrinterFailure> writeFailures;
  std::map<int, PrinterFailure> closeFailures;

 private:
  static std::optional<PrinterFailure> Failure(const std::map<int, PrinterFailure>& failures, int attempt) {
    const auto found = failures.find(attempt);
    if (found == failures.end()) return std::nullopt;
    return found->second;
  }
};

inline const char* ButtonsName(MessageButtons buttons) { return buttons == MessageButtons::Ok ? "OK" : "Retry/Cancel"; }

// The hooks as a log of events; message boxes answer from a script.
class FakeHooks {
 public:
  explicit FakeHooks(std::vector<MessageAnswer> answers = {}) : answers_(answers.begin(), answers.end()) {
    hooks.bell = [this] { events.push_back("bell"); };
    hooks.putDesktopAside = [this] { events.push_back("desktop aside"); };
    hooks.restoreDesktop = [this] { events.push_back("desktop back"); };
    hooks.showPrintingNotice = [this] { events.push_back("printing notice shown"); };
    hooks.closePrintingNotice = [this] { events.push_back("printing notice closed"); };
    hooks.messageBox = [this](std::string_view text, std::string_view title, MessageButtons buttons) {
      // An OK box takes nothing from the script. A Retry/Cancel box without a scripted answer is a
      // test failure and answers Cancel.
      MessageAnswer answer = buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
      if (buttons != MessageButtons::Ok) {
        if (answers_.empty()) {
          ADD_FAILURE() << "unexpected message box: " << text;
        } else {
          answer = answers_.front();
          answers_.pop_front();
        }
      }
      events.push_back("box " + std::string(title) + " [" + ButtonsName(buttons) + "] " + std::string(text));
      return answer;
    };
  }
  // The hooks capture `this`, so those of a copy would log into the object it was copied from.
  FakeHooks(const FakeHooks&) = delete;
  FakeHooks& operator=(const FakeHooks&) = delete;

  PresentationHooks hooks;
  std::vector<std::string> events;

 private:
  std::deque<MessageAnswer> answers_;
};

}  // namespace quarlo::testing
