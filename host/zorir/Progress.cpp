/*
 * Draws a progress line on standard error, each time over the one before. Update limits how often
 * that happens, while Finish draws regardless of the interval and then ends the line. FDrawn tells
 * the object that its line is open; LineOpen repeats this for the signal handler, which has no
 * object to ask.
 */
#include "Progress.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zorir {
namespace {

constexpr auto RedrawInterval = std::chrono::milliseconds(100);
constexpr int BarWidth = 30;

// Set while a line is drawn and not yet ended; read by the signal handler.
volatile sig_atomic_t LineOpen = 0;

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

std::string ClockText(double seconds) {
  // Whole seconds, never negative: 3723.9 becomes 3723 and reads "1:02:03".
  const auto whole = static_cast<long long>(std::max(0.0, std::floor(seconds)));
  char text[32];
  if (whole >= 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  return text;
}

TProgress::TProgress(uint64_t total, bool shown)
    : FTotal(total), FShown(shown), FStart(std::chrono::steady_clock::now()) {}

TProgress::~TProgress() { EndLine(); }

bool TProgress::Wanted() { return isatty(STDERR_FILENO) == 1; }

void TProgress::Update(uint64_t done) {
  if (!FShown) return;
  const auto now = std::chrono::steady_clock::now();
  // The first call draws at once, as FLastDraw holds no real time yet.
  if (FDrawn && now - FLastDraw < RedrawInterval) return;
  FLastDraw = now;
  Draw(done, false);
}

void TProgress::Finish(uint64_t done) {
  if (!FShown) return;
  Draw(done, true);
  EndLine();
}

void TProgress::Draw(uint64_t done, bool final) {
  const double elapsed = SecondsSince(FStart);
  std::string line;
  if (FTotal == 0) {
    line = std::to_string(done) + " frames  " + ClockText(elapsed) + " elapsed";
  } else {
    // Capped because more frames may come than were announced; a larger part would make the count
    // of dots negative.
    const double part = std::min(1.0, static_cast<double>(done) / static_cast<double>(FTotal));
    const int filled = static_cast<int>(part * BarWidth);
    char percent[16];
    std::snprintf(percent, sizeof percent, "%3d %%", static_cast<int>(part * 100));
    line = "[" + std::string(filled, '#') + std::string(BarWidth - filled, '.') + "] " + percent + "  " +
           ClockText(elapsed) + " elapsed";
    // Assumes a steady pace: 30 seconds for a quarter leave 30 * 0.75 / 0.25 = 90, shown as
    // "1:30". With nothing done the division would be by zero.
    if (!final && done > 0) line += ", " + ClockText(elapsed * (1 - part) / part) + " left";
  }
  // Spaces cover what a longer line before left on the terminal.
  std::fprintf(stderr, "\r%-*s", BarWidth + 40, line.c_str());
  std::fflush(stderr);
  FDrawn = true;
  LineOpen = 1;
}

void TProgress::EndLine() {
  // Lets the destructor call this again after Finish without a second newline.
  if (!FDrawn) return;
  // Cleared before the newline goes out, so that a signal just after it does not add another.
  LineOpen = 0;
  std::fputc('\n', stderr);
  std::fflush(stderr);
  FDrawn = false;
}

void TProgress::EndLineOnSignal() noexcept {
  if (LineOpen) {
    const char newline = '\n';
    // Writes to the descriptor directly, since stdio is not async-signal-safe.
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, &newline, 1);
  }
}

}  // namespace zorir
