// What a host's audio thread relies on, checked as lv2lint would: run allocates nothing, takes no lock and
// makes no system call, over a few thousand blocks, with the controls still and with them moving before
// every block.

#include <sys/wait.h>

#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>

#include "Lv2Fixture.h"
#include "RealTimeProbe.h"
#include "tests/common/TempFolder.h"

namespace lv2test {
namespace {

constexpr int Blocks = 4000;
constexpr uint32_t BlockFrames = 256;

struct TControlMotion {
  const char* What;
  bool Changing;
};

const TControlMotion Motions[] = {{"still", false}, {"changing", true}};

void PrintTo(const TControlMotion& motion, std::ostream* out) { *out << motion.What; }

class Lv2RealTime : public TLv2Fixture, public ::testing::WithParamInterface<TControlMotion> {};

// The probe sees what it must: one allocation, one free, one lock, where the test makes them.
TEST(Lv2RealTimeProbe, CountsWhatTheThreadDoes) {
  if (!TRealTimeProbe::Available()) GTEST_SKIP() << "the thread sanitizer owns malloc and the locks";
  std::mutex mutex;
  TRealTimeProbe probe;
  // Through a volatile pointer, so that the compiler cannot leave the pair out.
  int* volatile memory = new int(1);
  delete memory;
  { const std::lock_guard lock(mutex); }
  EXPECT_EQ(probe.Counts().Allocations, 1);
  EXPECT_EQ(probe.Counts().Frees, 1);
  EXPECT_EQ(probe.Counts().Locks, 1);
}

TEST_P(Lv2RealTime, RunTakesNoMemoryAndNoLock) {
  if (!TRealTimeProbe::Available()) GTEST_SKIP() << "the thread sanitizer owns malloc and the locks";
  TLilvInstance instance(World, 48000, BlockFrames);
  ASSERT_TRUE(instance);
  std::vector<float> left(BlockFrames, 0.25f), right(BlockFrames, -0.25f);
  instance.Run(left.data(), right.data(), left.data(), right.data(), BlockFrames);
  TRealTimeCounts counts;
  {
    TRealTimeProbe probe;
    for (int block = 0; block < Blocks; ++block) {
      if (GetParam().Changing) {
        instance.Frequency = 20 + static_cast<float>(block % 81);
        instance.Amount = static_cast<float>(block % 11) / 10;
      }
      instance.Run(left.data(), right.data(), left.data(), right.data(), BlockFrames);
    }
    counts = probe.Counts();
  }
  EXPECT_EQ(counts.Allocations, 0);
  EXPECT_EQ(counts.Frees, 0);
  EXPECT_EQ(counts.Locks, 0);
}

// System calls of the watched blocks, as strace shows them: the lines of the audio thread between the
// runner's two markers.
std::vector<std::string> WatchedCalls(const std::string& log) {
  std::ifstream file(log);
  const std::regex line("^([0-9]+) +(.*)$");
  std::vector<std::string> calls;
  std::string watchedThread;
  bool watching = false;
  for (std::string text; std::getline(file, text);) {
    std::smatch parts;
    if (!std::regex_match(text, parts, line)) continue;
    const std::string call = parts[2];
    if (call.find("\"zorir-watch-begin\"") != std::string::npos) {
      watchedThread = parts[1];
      watching = true;
    } else if (call.find("\"zorir-watch-end\"") != std::string::npos) {
      watching = false;
    } else if (watching && parts[1] == watchedThread) {
      calls.push_back(call);
    }
  }
  return calls;
}

TEST_P(Lv2RealTime, RunMakesNoSystemCall) {
  const std::string strace = FindProgram("strace");
  if (strace.empty()) GTEST_SKIP() << "strace is not installed (scripts/setup installs it)";
  const testcommon::TTempFolder folder;
  const std::string log = folder.File("calls.log");
  std::vector<std::string> arguments{
      "-f", "-qq", "-o", log, BinPath("lv2_block_runner"), std::to_string(Blocks), std::to_string(BlockFrames)};
  if (GetParam().Changing) arguments.push_back("changing");
  const TRun run = RunProgram(strace, arguments);
  if (run.Status != 0 && run.Err.find("ptrace") != std::string::npos)
    GTEST_SKIP() << "strace cannot trace here: " << run.Err;
  ASSERT_EQ(run.Status, 0) << run.Out << run.Err;
  std::ifstream file(log);
  const std::string whole{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  ASSERT_NE(whole.find("\"zorir-watch-end\""), std::string::npos) << "the runner's markers are not in the log";
  const std::vector<std::string> calls = WatchedCalls(log);
  std::ostringstream listed;
  for (size_t i = 0; i < calls.size() && i < 20; ++i) listed << "  " << calls[i] << "\n";
  EXPECT_TRUE(calls.empty()) << calls.size() << " system calls during " << Blocks << " blocks, first:\n"
                             << listed.str();
}

INSTANTIATE_TEST_SUITE_P(Controls, Lv2RealTime, ::testing::ValuesIn(Motions),
                         [](const ::testing::TestParamInfo<TControlMotion>& param) {
                           return std::string(param.param.What);
                         });

}  // namespace
}  // namespace lv2test
