/*
 * Saves and loads the plug-in's state through in-memory streams and checks the bytes written and
 * the values taken over. The state is twelve bytes: a version, then the raw frequency and the raw
 * amount. ExchangeState saves when its flag is true and loads when it is false; StateBytes builds
 * the bytes and Load feeds them in. Where a load must have no effect, a snapshot taken before it
 * is compared with one taken after.
 */
#include <cstring>
#include <random>

#include "PlugFixture.h"

namespace plugtest {
namespace {

using zorir::TMemoryStream;

// Copies the integers in the machine's own byte order, which is the order of the saved bytes on a
// little-endian machine.
std::vector<uint8_t> StateBytes(int32_t version, int32_t frequency, int32_t amount) {
  std::vector<uint8_t> bytes(12);
  std::memcpy(bytes.data(), &version, 4);
  std::memcpy(bytes.data() + 4, &frequency, 4);
  std::memcpy(bytes.data() + 8, &amount, 4);
  return bytes;
}

// The stream takes over the bytes and lives just for this call.
void Load(TPlug& plug, std::vector<uint8_t> bytes) {
  TMemoryStream stream(std::move(bytes));
  plug->ExchangeState(stream.Stream(), false);
}

TEST(PlugState, SavedRightAfterConstruction) {
  TPlug plug;
  TMemoryStream stream;
  plug->ExchangeState(stream.Stream(), true);
  // Lowest byte first: version 1, then 0x0200 = 512 and 0x0300 = 768.
  EXPECT_EQ(stream.Bytes(), (std::vector<uint8_t>{0x01, 0, 0, 0, 0x00, 0x02, 0, 0, 0x00, 0x03, 0, 0}));
}

TEST(PlugState, LoadingAppliesTheValuesSilently) {
  TPlug plug;
  // Forgets what the host has recorded so far, so the empty lists below speak for the load alone.
  plug.Host.Clear();
  Load(plug, StateBytes(1, 1024, 0));
  EXPECT_EQ(plug.Raw(0), 1024);
  EXPECT_EQ(plug.Raw(1), 0);
  // 1024 / 1024 * 80 + 20 = 100.
  EXPECT_EQ(plug.FrequencyHz(), 100);
  EXPECT_EQ(plug.Gain(), 0.0f);
  EXPECT_TRUE(plug.Host.ParamChanges.empty());
  EXPECT_TRUE(plug.Host.Hints.empty());
  EXPECT_TRUE(plug.Host.Messages.empty());
}

TEST(PlugState, VersionsUpToOneAreReadAndLaterOnesIgnored) {
  // The version is compared as a signed number, so even INT32_MIN counts as an early one.
  for (int32_t version : {1, 0, -1, INT32_MIN}) {
    TPlug plug;
    Load(plug, StateBytes(version, 100, 200));
    EXPECT_EQ(plug.Raw(0), 100) << version;
    EXPECT_EQ(plug.Raw(1), 200) << version;
  }
  for (int32_t version : {2, 3, INT32_MAX}) {
    TPlug plug;
    const auto before = plug.Snapshot();
    TMemoryStream stream(StateBytes(version, 100, 200));
    plug->ExchangeState(stream.Stream(), false);
    EXPECT_EQ(plug.Snapshot(), before) << version;
    // Starts at a value other than the expected one, so a Seek that reports nothing fails the
    // test. Moving by 0 from the current position just asks where the stream stands.
    uint64_t position = 1;
    stream.Stream()->Operations->Seek(stream.Stream(), 0, 1, &position);
    EXPECT_EQ(position, 4u) << "nothing is read past the version";
  }
}

TEST(PlugState, LoadedValuesAreNotRangeChecked) {
  TPlug plug;
  Load(plug, StateBytes(1, -5000, 99999));
  EXPECT_EQ(plug.Raw(0), -5000);
  EXPECT_EQ(plug.Raw(1), 99999);
  // -5000 / 1024 * 80 + 20 = -370.625, which rounds to -371; the frequency is not limited either.
  EXPECT_EQ(plug.FrequencyHz(), static_cast<int32_t>(std::nearbyint(-5000.0f / 1024 * 80 + 20)));
}

TEST(PlugState, LoadingKeepsTheFilterRunning) {
  TPlug plug;
  const auto signal = TestSignal(256);
  std::vector<float> out(signal.size());
  // Gets the filter going first, so that a load that reset the state would show.
  plug->Render(signal.data(), out.data(), 256);
  const auto running = plug.FilterState();
  Load(plug, StateBytes(1, 0, 0));
  EXPECT_EQ(plug.FilterState(), running);
}

TEST(PlugState, StreamsThatDeliverAFewBytesAtATimeCarryTheWholeState) {
  // With 3 a four-byte field arrives in two pieces, and even 11 leaves the last byte of the twelve
  // for another read.
  for (uint32_t chunk : {1u, 2u, 3u, 5u, 7u, 11u}) {
    TPlug target;
    TMemoryStream stream(StateBytes(1, 77, 1000));
    stream.SetMaxBytesPerRead(chunk);
    target->ExchangeState(stream.Stream(), false);
    EXPECT_EQ(target.Raw(0), 77) << chunk;
    EXPECT_EQ(target.Raw(1), 1000) << chunk;
  }
}

// A host's stream may succeed without filling the count it is given: the state goes out and comes back whole.
TEST(PlugState, AStreamThatNeverFillsTheCountCarriesTheWholeState) {
  TPlug source;
  source.SetRaw(0, 77);
  source.SetRaw(1, 1000);
  TMemoryStream saved;
  saved.SetFillsCounts(false);
  source->ExchangeState(saved.Stream(), true);
  EXPECT_EQ(saved.Bytes(), StateBytes(1, 77, 1000));

  TPlug target;
  TMemoryStream stream(StateBytes(1, 77, 1000));
  stream.SetFillsCounts(false);
  target->ExchangeState(stream.Stream(), false);
  EXPECT_EQ(target.Raw(0), 77);
  EXPECT_EQ(target.Raw(1), 1000);
}

// Whether or not the stream fills the count, a read that fails or delivers less than asked loads nothing.
TEST(PlugState, AShortOrFailingStreamKeepsTheValues) {
  // Both values differ from the initial 512 and 768, so a load that took over just one of them
  // would change the snapshot.
  const auto whole = StateBytes(1, 1, 2);
  for (bool fillsCounts : {true, false}) {
    // Stops at 11 bytes, because all twelve would load.
    for (size_t length = 0; length < whole.size(); ++length) {
      TPlug plug;
      const auto before = plug.Snapshot();
      TMemoryStream stream(std::vector<uint8_t>(whole.begin(), whole.begin() + length));
      stream.SetFillsCounts(fillsCounts);
      plug->ExchangeState(stream.Stream(), false);
      EXPECT_EQ(plug.Snapshot(), before) << "cut after " << length << " bytes, fills counts " << fillsCounts;
    }
    // Here the stream holds all the bytes and the reads fail part of the way, at every position
    // from 0 to 11.
    for (size_t failAt = 0; failAt < whole.size(); ++failAt) {
      TPlug plug;
      const auto before = plug.Snapshot();
      TMemoryStream stream(whole);
      stream.FailReadsAfter(failAt);
      stream.SetFillsCounts(fillsCounts);
      plug->ExchangeState(stream.Stream(), false);
      EXPECT_EQ(plug.Snapshot(), before) << "failing after " << failAt << " bytes, fills counts " << fillsCounts;
    }
  }
}

TEST(PlugState, RandomBytesOfAnyLengthAreHarmless) {
  std::mt19937 random(20261222);
  // One plug-in serves all rounds, so a load that is ignored must keep the values of the last one
  // that was not.
  TPlug plug;
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> bytes(random() % 40);
    for (auto& byte : bytes) byte = static_cast<uint8_t>(random());
    if (round % 3 == 0 && bytes.size() >= 4) bytes[0] = bytes[1] = bytes[2] = bytes[3] = 0;  // a version it reads
    const int32_t before0 = plug.Raw(0), before1 = plug.Raw(1);
    Load(plug, bytes);
    int32_t version = 0, expected0 = before0, expected1 = before1;
    // Under twelve bytes nothing changes, and bytes after the twelfth have no effect. A random
    // version is negative about half the time and is then read like version 0.
    if (bytes.size() >= 12) {
      std::memcpy(&version, bytes.data(), 4);
      if (version <= 1) std::memcpy(&expected0, bytes.data() + 4, 4), std::memcpy(&expected1, bytes.data() + 8, 4);
    }
    ASSERT_EQ(plug.Raw(0), expected0) << round;
    ASSERT_EQ(plug.Raw(1), expected1) << round;
  }
}

TEST(PlugState, AMissingStreamIsIgnored) {
  TPlug plug;
  const auto before = plug.Snapshot();
  // Neither direction may touch the missing stream or the values.
  plug->ExchangeState(nullptr, false);
  plug->ExchangeState(nullptr, true);
  EXPECT_EQ(plug.Snapshot(), before);
}

}  // namespace
}  // namespace plugtest
