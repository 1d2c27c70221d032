// A print handed over with the screen live: the program ended from outside
// meanwhile stops the command it prints through before it keeps its input,
// and a resize meanwhile is laid out while the print goes on.
#include "toolkit/print_handover.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/support/scratch_dir.h"
#include "toolkit/testing/headless_session.h"

namespace {

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Alive(pid_t pid) {
  const std::string stat = Slurp("/proc/" + std::to_string(pid) + "/stat");
  return !stat.empty() && stat.substr(stat.rfind(')') + 2, 1) != "Z";
}

class PrintHandoverTest : public ScratchDir {
 protected:
  void TearDown() override {
    tk::SetPortTarget(2, "");
    ScratchDir::TearDown();
  }
  tk::Session s;
};

TEST_F(PrintHandoverTest, AnEndFromOutsideStopsThePrinterFirst) {
  // A spooler that takes the job and never ends.
  tk::SetPortTarget(2, "|echo $$ > '" + PathOf("lp.pid") + "'; cat >/dev/null; exec sleep 60");
  tk::PrintJob job("LPT2");
  ASSERT_FALSE(job.line("a schedule"));
  bool stoppedFirst = false;
  pid_t lp = 0;
  s.app.setEndHandler([&](int) {
    lp = std::stoi(Slurp(PathOf("lp.pid")));
    stoppedFirst = !Alive(lp);
    return std::string("kept");
  });
  // Once the spooler runs: the terminal resized, then closed.
  for (int k = 0; k < 500 && Slurp(PathOf("lp.pid")).empty(); ++k) {
    ASSERT_EQ(job.handOver().state, tk::PrintJob::Step::Waiting);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_FALSE(Slurp(PathOf("lp.pid")).empty());
  s.backend.pushWhileWaiting(tk::InputEvent::Resized());
  s.backend.pushWhileWaiting(tk::InputEvent::Ended(SIGHUP));
  try {
    (void)tk::HandOverLive(job);
    FAIL() << "the print went on";
  } catch (const tk::EndedFromOutside& end) {
    EXPECT_EQ(end.signal, SIGHUP);
    EXPECT_EQ(end.farewell, "kept");
  }
  EXPECT_TRUE(stoppedFirst) << "the spooler ran on while the input was kept";
  EXPECT_FALSE(Alive(lp));
}

// A printer that takes it all in the end: done, however long it waited.
TEST_F(PrintHandoverTest, AJobTakenWholeIsDone) {
  tk::SetPortTarget(2, "|sleep 0.2; cat > '" + PathOf("out") + "'");
  tk::PrintJob job("LPT2");
  ASSERT_FALSE(job.line("every line"));
  const tk::HandoverEnd end = tk::HandOverLive(job);
  EXPECT_EQ(end.kind, tk::HandoverEnd::Kind::Done);
  EXPECT_EQ(Slurp(PathOf("out")), "every line\r\n");
}

}  // namespace
