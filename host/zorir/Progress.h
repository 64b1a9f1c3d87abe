#pragma once

#include <chrono>
#include <cstdint>

namespace zorir {

// A progress bar on the terminal's error output; silent when that is not a terminal, so that logs and
// pipes see only the program's real output.
class TProgress {
 public:
  // total 0: unknown, only the count is shown.
  explicit TProgress(uint64_t total);
  ~TProgress();
  TProgress(const TProgress&) = delete;
  TProgress& operator=(const TProgress&) = delete;

  void Update(uint64_t done);
  // Removes the bar from the terminal.
  void Finish();

 private:
  void Draw(uint64_t done);

  uint64_t FTotal;
  bool FShown;
  bool FDrawn = false;
  std::chrono::steady_clock::time_point FLastDraw{};
};

}  // namespace zorir
