#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace zorir {

// A progress line on the terminal's error output: a bar, the share done, the time taken and an estimate
// of the time left, ending at 100 % on its own line. Silent when error output is not a terminal, so that
// logs and pipes see only the messages.
class TProgress {
 public:
  // total 0: unknown, only the count and the time are shown.
  TProgress(uint64_t total, bool shown);
  // Ends a line left open, as a failure leaves it.
  ~TProgress();
  TProgress(const TProgress&) = delete;
  TProgress& operator=(const TProgress&) = delete;

  void Update(uint64_t done);
  // Draws the final state and ends the line.
  void Finish(uint64_t done);

  // Ends the line when one is open. Async-signal-safe: for a handler that stops the program mid-line.
  static void EndLineOnSignal() noexcept;

  // Whether a progress line is shown when none is silenced: error output is a terminal.
  static bool Wanted();

 private:
  void Draw(uint64_t done, bool final);
  void EndLine();

  uint64_t FTotal;
  bool FShown;
  bool FDrawn = false;
  std::chrono::steady_clock::time_point FStart;
  std::chrono::steady_clock::time_point FLastDraw{};
};

// "0:07", "12:03", "1:02:03".
std::string ClockText(double seconds);

}  // namespace zorir
