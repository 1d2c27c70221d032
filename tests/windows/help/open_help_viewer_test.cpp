// The report of a failure while the Help menu opens the viewer.
#include "windows/help/open_help_viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <system_error>

#include "toolkit/testing/headless_session.h"
#include "toolkit/toolkit.h"

namespace {

// The errors come as bad_alloc, as system_error in the generic and the system category, and as
// filesystem_error, which derives from system_error. Each must end as a text in the box and a
// false result.
TEST(ReportingOpenFailure, ReportsFailuresOfMemoryAndOfTheSystem) {
  struct Case {
    const char* what;
    std::function<void()> open;
    const char* description;
  } cases[] = {
      {"no memory", [] { throw std::bad_alloc(); }, "Out of memory"},
      {"a file gone", [] { throw std::system_error(ENOENT, std::generic_category()); }, "File not found"},
      {"a directory refused",
       [] { throw std::filesystem::filesystem_error("open", std::make_error_code(std::errc::permission_denied)); },
       "Path/File access error"},
      {"too many files", [] { throw std::system_error(EMFILE, std::system_category()); }, "Too many files"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new session for each case starts with no boxes, so index 0 is this case's own. The answer
    // has to be scripted before the call, which waits in the box.
    tk::Session s;
    s.answer(tk::kOk);
    EXPECT_FALSE(quarlo::ReportingOpenFailure("/loans/acme.qrl", c.open));
    ASSERT_EQ(s.boxes().size(), 1u);
    EXPECT_EQ(s.boxes()[0].request.title, "ERROR");
    EXPECT_EQ(s.boxes()[0].request.text, std::string("  /loans/acme.qrl\r\n") + c.description);
    EXPECT_EQ(s.boxes()[0].request.buttons, tk::kOkOnly);
  }
}

TEST(ReportingOpenFailure, RunsThroughSilentlyAndLetsFaultsOfTheProgramPass) {
  tk::Session s;
  bool ran = false;
  EXPECT_TRUE(quarlo::ReportingOpenFailure("", [&] { ran = true; }));
  EXPECT_TRUE(ran);
  // A logic_error is a fault of the program and no failure to open, so it must reach the caller
  // and leave no box behind.
  EXPECT_THROW(quarlo::ReportingOpenFailure("", [] { throw std::logic_error("a fault"); }), std::logic_error);
  EXPECT_TRUE(s.boxes().empty());
}

}  // namespace
