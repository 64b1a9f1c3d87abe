#include "Progress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace zorir {
namespace {

constexpr auto RedrawInterval = std::chrono::milliseconds(100);
constexpr int BarWidth = 40;
constexpr int LineWidth = BarWidth + 16;

}  // namespace

TProgress::TProgress(uint64_t total) : FTotal(total), FShown(isatty(STDERR_FILENO) == 1) {}

TProgress::~TProgress() { Finish(); }

void TProgress::Update(uint64_t done) {
  if (!FShown) return;
  const auto now = std::chrono::steady_clock::now();
  if (FDrawn && now - FLastDraw < RedrawInterval) return;
  FLastDraw = now;
  Draw(done);
}

void TProgress::Draw(uint64_t done) {
  if (FTotal == 0) {
    std::fprintf(stderr, "\r%llu frames", static_cast<unsigned long long>(done));
  } else {
    const double part = std::min(1.0, static_cast<double>(done) / static_cast<double>(FTotal));
    const int filled = static_cast<int>(part * BarWidth);
    const std::string bar = std::string(filled, '#') + std::string(BarWidth - filled, '.');
    std::fprintf(stderr, "\r[%s] %3d%%", bar.c_str(), static_cast<int>(part * 100));
  }
  std::fflush(stderr);
  FDrawn = true;
}

void TProgress::Finish() {
  if (!FDrawn) return;
  std::fprintf(stderr, "\r%*s\r", LineWidth, "");
  std::fflush(stderr);
  FDrawn = false;
}

}  // namespace zorir
