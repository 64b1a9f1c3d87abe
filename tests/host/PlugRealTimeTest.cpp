// What a host's audio thread relies on: rendering allocates nothing, and the parameters may change from
// another thread while a block renders.

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <thread>

#include "PlugFixture.h"

// The replacements below pair malloc with free on purpose; the compiler cannot see that they replace the
// standard pair and warns wherever they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<bool> CountingAllocations{false};
std::atomic<int> Allocations{0};

}  // namespace

// Every allocation of the process comes through here, the plug-in's included.
void* operator new(size_t size) {
  if (CountingAllocations.load(std::memory_order_relaxed)) Allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }

namespace plugtest {
namespace {

TEST(PlugRealTime, RenderingAllocatesNothing) {
  TPlug plug;
  const auto input = TestSignal(4096);
  std::vector<float> output(input.size());
  CountingAllocations = true;
  auto counted = std::make_unique<int>(2);  // one allocation the counter must see
  const int baseline = Allocations.exchange(0);
  for (uint32_t frames : {1u, 64u, 512u, 4096u}) plug->Render(input.data(), output.data(), frames);
  const int during = Allocations.load();
  CountingAllocations = false;
  EXPECT_EQ(baseline, 1) << "the counting operator new is in use";
  EXPECT_EQ(during, 0);
}

TEST(PlugRealTime, ParametersChangeWhileAnotherThreadRenders) {
  TPlug plug;
  const auto input = TestSignal(512);
  std::atomic<bool> done{false};
  std::atomic<bool> finite{true};
  std::thread audio([&] {
    std::vector<float> output(input.size());
    while (!done.load()) {
      plug->Render(input.data(), output.data(), 512);
      for (float sample : output)
        if (!std::isfinite(sample)) finite = false;
    }
  });
  std::mt19937 random(5);
  for (int change = 0; change < 20000; ++change)
    plug->ParamOperation(random() % 2, static_cast<int32_t>(random() % 1025), pfStore);
  done = true;
  audio.join();
  EXPECT_TRUE(finite);
}

// The host may announce the rate from one thread while another changes the frequency: each coefficient then
// follows one of the rates, never a torn value (the thread sanitizer checks the rate's own accesses).
TEST(PlugRealTime, TheRateMayBeAnnouncedFromAnotherThread) {
  TPlug at44100, at48000;
  at48000->HandleMessage(pmSampleRate, 0, 48000);
  at44100.SetRaw(0, 512);
  at48000.SetRaw(0, 512);
  TPlug plug;
  std::atomic<bool> done{false};
  std::thread announcer([&] {
    for (uint32_t round = 0; !done.load(); ++round) plug->HandleMessage(pmSampleRate, 0, round % 2 ? 44100 : 48000);
  });
  for (int change = 0; change < 2000; ++change) plug->ParamOperation(0, 512, pfStore);
  done = true;
  announcer.join();
  EXPECT_TRUE(plug.C1() == at44100.C1() || plug.C1() == at48000.C1()) << plug.C1();
}

}  // namespace
}  // namespace plugtest
