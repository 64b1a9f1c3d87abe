// The adapter in a host of this process: blocks of every length a host may run, control changes, the
// plug-in's state through the state interface and through lilv's saved states, and instances side by
// side.

#include <lv2/atom/atom.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#include "Lv2Fixture.h"
#include "tests/common/PlugStateBytes.h"

namespace lv2test {
namespace {

constexpr int32_t Rate = 48000;
constexpr const char* StateKey = "urn:vantor:zuri-zorir#state";

// The plug-in's own state (version, raw Frequency, raw Amount) as the instance's state interface saves it.
struct TSavedState {
  LV2_State_Status Status = LV2_STATE_ERR_UNKNOWN;
  std::vector<uint8_t> Bytes;
  std::string Key;
  std::string Type;
  uint32_t Flags = 0;
};

struct TStateCall {
  TUriMap* Uris;
  TSavedState* Saved;
};

LV2_State_Status Store(LV2_State_Handle handle, uint32_t key, const void* value, size_t size, uint32_t type,
                       uint32_t flags) {
  auto& call = *static_cast<TStateCall*>(handle);
  const auto* bytes = static_cast<const uint8_t*>(value);
  call.Saved->Bytes.assign(bytes, bytes + size);
  call.Saved->Key = call.Uris->Unmap(key);
  call.Saved->Type = call.Uris->Unmap(type);
  call.Saved->Flags = flags;
  return LV2_STATE_SUCCESS;
}

TSavedState SaveDirectly(TLv2Fixture& fixture, TLilvInstance& instance) {
  TSavedState saved;
  TStateCall call{&fixture.World.Uris(), &saved};
  saved.Status = instance.StateInterface()->save(instance.Handle(), Store, &call, 0, nullptr);
  return saved;
}

using testcommon::StateBytes;

// What a host's store hands back on restore; nullopt when it has nothing under the key.
struct TOffered {
  std::optional<std::vector<uint8_t>> Bytes;
  const char* Type = LV2_ATOM__Chunk;
  TUriMap* Uris = nullptr;
};

const void* Retrieve(LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags) {
  auto& offered = *static_cast<TOffered*>(handle);
  if (!offered.Bytes || std::strcmp(offered.Uris->Unmap(key), StateKey) != 0) return nullptr;
  *size = offered.Bytes->size();
  *type = offered.Uris->Map(offered.Type);
  *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
  // An empty value still has an address.
  return offered.Bytes->empty() ? static_cast<const void*>(&offered) : offered.Bytes->data();
}

LV2_State_Status RestoreDirectly(TLv2Fixture& fixture, TLilvInstance& instance, TOffered offered) {
  offered.Uris = &fixture.World.Uris();
  return instance.StateInterface()->restore(instance.Handle(), Retrieve, &offered, 0, nullptr);
}

std::vector<float> Slice(const std::vector<float>& stereo, size_t firstFrame, size_t frames) {
  return {stereo.begin() + 2 * firstFrame, stereo.begin() + 2 * (firstFrame + frames)};
}

class Lv2Adapter : public TLv2Fixture {
 protected:
  std::unique_ptr<TLilvInstance> NewInstance(uint32_t maxBlockFrames = 0, double rate = Rate) {
    auto instance = std::make_unique<TLilvInstance>(World, rate, maxBlockFrames);
    if (!*instance) ADD_FAILURE() << "lilv made no instance";
    return instance;
  }
};

TEST_F(Lv2Adapter, TheBundleDescribesThePlugin) { ASSERT_NE(World.Plugin(), nullptr); }

// A host block up to the buffer is one block of the plug-in's; a longer one is rendered in pieces of
// the buffer's length. The buffer holds the announced maximum (up to 65536 frames), else 4096 frames.
TEST_F(Lv2Adapter, RendersHostBlocksOfAnyLength) {
  struct TCase {
    uint32_t AnnouncedMax;
    uint32_t HostBlock;
    uint32_t PlugBlock;
  };
  const TCase cases[] = {
      {0, 1, 1},        {0, 512, 512},         {0, 4096, 4096},        {0, 10000, 4096},
      {256, 1000, 256}, {16384, 16384, 16384}, {100000, 70000, 65536},
  };
  const std::vector<float> input = TestSignal(150000, Rate);
  for (const TCase& c : cases) {
    const auto instance = NewInstance(c.AnnouncedMax);
    const std::vector<float> got = instance->Render(input, c.HostBlock);
    const std::vector<float> expected = DirectRender(input, Rate, {}, c.PlugBlock);
    EXPECT_TRUE(SameBits(got, expected)) << "announced " << c.AnnouncedMax << ", host block " << c.HostBlock << ": "
                                         << FirstDifference(got, expected);
  }
}

TEST_F(Lv2Adapter, ProcessesInPlace) {
  const std::vector<float> input = TestSignal(4000, Rate);
  const auto instance = NewInstance();
  std::vector<float> left(4000), right(4000);
  for (size_t frame = 0; frame < 4000; ++frame) {
    left[frame] = input[2 * frame];
    right[frame] = input[2 * frame + 1];
  }
  for (size_t first = 0; first < 4000; first += 1000)
    instance->Run(&left[first], &right[first], &left[first], &right[first], 1000);
  const std::vector<float> expected = DirectRender(input, Rate, {}, 1000);
  std::vector<float> got(input.size());
  for (size_t frame = 0; frame < 4000; ++frame) {
    got[2 * frame] = left[frame];
    got[2 * frame + 1] = right[frame];
  }
  EXPECT_TRUE(SameBits(got, expected)) << FirstDifference(got, expected);
}

// A port's new value reaches the plug-in before the block that follows it; values beyond a port's range
// count as its ends, and a value that is not a number leaves the parameter where it was.
TEST_F(Lv2Adapter, AControlChangeReachesTheNextBlock) {
  struct TCase {
    TSettings Ports;
    TSettings Means;
  };
  constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
  const TCase cases[] = {
      {{30, 0.2f}, {30, 0.2f}}, {{100, 1}, {100, 1}},      {{20, 0}, {20, 0}},        {{500, 7}, {100, 1}},
      {{-3, -1}, {20, 0}},      {{NaN, NaN}, {60, 0.75f}}, {{NaN, 0.1f}, {60, 0.1f}}, {{33.3f, NaN}, {33.3f, 0.75f}},
  };
  const std::vector<float> input = TestSignal(6000, Rate);
  for (const TCase& c : cases) {
    const auto instance = NewInstance();
    std::vector<float> got = instance->Render(Slice(input, 0, 3000), 500);
    instance->Frequency = c.Ports.Frequency;
    instance->Amount = c.Ports.Amount;
    const std::vector<float> rest = instance->Render(Slice(input, 3000, 3000), 500);
    got.insert(got.end(), rest.begin(), rest.end());

    std::vector<float> expected = input;
    TDirectPlug direct(Rate, {});
    direct.Render(expected.data(), 3000, 500);
    direct.Apply(c.Means);
    direct.Render(expected.data() + 6000, 3000, 500);
    EXPECT_TRUE(SameBits(got, expected)) << "ports " << c.Ports.Frequency << ", " << c.Ports.Amount << ": "
                                         << FirstDifference(got, expected);
  }
}

TEST_F(Lv2Adapter, SavesThePlugInsOwnStateAsOneChunk) {
  const auto instance = NewInstance();
  instance->Frequency = 45;
  instance->Amount = 0.6f;
  instance->Render(TestSignal(64, Rate), 64);
  const TSavedState saved = SaveDirectly(*this, *instance);
  EXPECT_EQ(saved.Status, LV2_STATE_SUCCESS);
  EXPECT_EQ(saved.Key, StateKey);
  EXPECT_EQ(saved.Type, LV2_ATOM__Chunk);
  EXPECT_EQ(saved.Flags, uint32_t{LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE});
  // 45 Hz is raw 320, position 0.6 raw 614.
  EXPECT_EQ(saved.Bytes, StateBytes(1, 320, 614));
}

// Restored before the first block or between two, the state holds until the host moves a port.
TEST_F(Lv2Adapter, ARestoredStateHoldsUntilTheHostMovesAPort) {
  const std::vector<float> input = TestSignal(8000, Rate);
  for (const uint32_t framesBefore : {0u, 1000u}) {
    const auto instance = NewInstance();
    if (framesBefore > 0) instance->Render(Slice(input, 0, framesBefore), framesBefore);
    // Raw 1024 is 100 Hz; raw 0 on the Amount knob is no boost at all.
    ASSERT_EQ(RestoreDirectly(*this, *instance, {StateBytes(1, 1024, 0)}), LV2_STATE_SUCCESS);
    EXPECT_EQ(SaveDirectly(*this, *instance).Bytes, StateBytes(1, 1024, 0));
    const std::vector<float> unboosted = Slice(input, 1000, 1000);
    EXPECT_TRUE(SameBits(instance->Render(unboosted, 1000), unboosted))
        << framesBefore << " frames before: the ports' values came back";
    instance->Amount = 0.5f;
    instance->Render(Slice(input, 2000, 1000), 1000);
    EXPECT_EQ(SaveDirectly(*this, *instance).Bytes, StateBytes(1, 1024, 512)) << framesBefore << " frames before";
  }
}

// A state the adapter cannot take leaves the instance as it was, before the first block or between two:
// its values, its sound, and the host's controls applied as ever.
TEST_F(Lv2Adapter, AMissingOrDamagedStateChangesNothing) {
  struct TCase {
    const char* What;
    TOffered Offered;
    LV2_State_Status Status;
  };
  std::vector<uint8_t> longer = StateBytes(1, 1024, 0);
  longer.resize(16);
  const TCase cases[] = {
      {"nothing stored", {std::nullopt}, LV2_STATE_ERR_NO_PROPERTY},
      {"another type", {StateBytes(1, 1024, 0), LV2_ATOM__String}, LV2_STATE_ERR_BAD_TYPE},
      {"8 bytes", {std::vector<uint8_t>(8, 0)}, LV2_STATE_ERR_BAD_TYPE},
      {"16 bytes", {longer}, LV2_STATE_ERR_BAD_TYPE},
      {"empty", {std::vector<uint8_t>{}}, LV2_STATE_ERR_BAD_TYPE},
      {"a later version", {StateBytes(2, 1024, 0)}, LV2_STATE_ERR_BAD_TYPE},
  };
  const std::vector<float> input = TestSignal(4000, Rate);
  const std::vector<float> expected = DirectRender(input, Rate, {45, 0.6f}, 1000);
  for (const TCase& c : cases)
    for (const size_t framesBefore : {size_t{0}, size_t{2000}}) {
      const std::string what = c.What + std::string(framesBefore ? " between blocks" : " before the first block");
      const auto instance = NewInstance();
      instance->Frequency = 45;
      instance->Amount = 0.6f;
      std::vector<float> got = instance->Render(Slice(input, 0, framesBefore), 1000);
      EXPECT_EQ(RestoreDirectly(*this, *instance, c.Offered), c.Status) << what;
      const std::vector<float> rest = instance->Render(Slice(input, framesBefore, 4000 - framesBefore), 1000);
      got.insert(got.end(), rest.begin(), rest.end());
      EXPECT_EQ(SaveDirectly(*this, *instance).Bytes, StateBytes(1, 320, 614)) << what;
      EXPECT_TRUE(SameBits(got, expected)) << what << ": " << FirstDifference(got, expected);
    }
}

// Through lilv's saved states, as hosts keep them with their projects: the port values and the
// plug-in's chunk. Loading one into another instance restores both parameters, in the ports the host
// shows and in the plug-in.
TEST_F(Lv2Adapter, AStateSavedByTheHostIsLoadedAgain) {
  const auto saving = NewInstance();
  saving->Frequency = 35;
  saving->Amount = 0.3f;
  saving->Render(TestSignal(512, Rate), 512);
  const std::string text = saving->SaveState();
  ASSERT_NE(text.find("urn:vantor:zuri-zorir#state"), std::string::npos) << text;

  const std::vector<float> input = TestSignal(5000, Rate, 3);
  const auto loading = NewInstance();
  std::vector<float> got = loading->Render(Slice(input, 0, 1000), 1000);
  loading->RestoreState(text);
  EXPECT_EQ(loading->Frequency, 35);
  EXPECT_EQ(loading->Amount, 0.3f);
  // 35 Hz is raw 192, position 0.3 raw 307.
  EXPECT_EQ(SaveDirectly(*this, *loading).Bytes, StateBytes(1, 192, 307));
  const std::vector<float> rest = loading->Render(Slice(input, 1000, 4000), 1000);
  got.insert(got.end(), rest.begin(), rest.end());

  // The filter runs on through the load, as the plug-in's state loader leaves it.
  std::vector<float> expected = input;
  TDirectPlug direct(Rate, {});
  direct.Render(expected.data(), 1000, 1000);
  direct.Apply({35, 0.3f});
  direct.Render(expected.data() + 2000, 4000, 1000);
  EXPECT_TRUE(SameBits(got, expected)) << FirstDifference(got, expected);
}

// Instances share the plug-in's process-wide objects: the list of instances, the application's hooks,
// the platform. Each keeps its own parameters and sound whichever goes first.
TEST_F(Lv2Adapter, TwoInstancesKeepTheirOwnParametersAndSound) {
  const TSettings firstSettings{30, 0.9f};
  const TSettings secondSettings{90, 0.2f};
  const std::vector<float> input = TestSignal(8000, Rate, 7);
  const std::vector<float> firstExpected = DirectRender(input, Rate, firstSettings, 1000);
  const std::vector<float> secondExpected = DirectRender(input, 44100, secondSettings, 1000);
  for (const bool firstGoesFirst : {true, false}) {
    auto first = NewInstance();
    auto second = NewInstance(0, 44100);
    first->Frequency = firstSettings.Frequency;
    first->Amount = firstSettings.Amount;
    second->Frequency = secondSettings.Frequency;
    second->Amount = secondSettings.Amount;
    std::vector<float> firstGot, secondGot;
    auto renderBoth = [&](size_t fromFrame) {
      for (size_t frame = fromFrame; frame < fromFrame + 4000; frame += 1000) {
        const std::vector<float> a = first ? first->Render(Slice(input, frame, 1000), 1000) : std::vector<float>();
        const std::vector<float> b = second ? second->Render(Slice(input, frame, 1000), 1000) : std::vector<float>();
        firstGot.insert(firstGot.end(), a.begin(), a.end());
        secondGot.insert(secondGot.end(), b.begin(), b.end());
      }
    };
    renderBoth(0);
    EXPECT_EQ(SaveDirectly(*this, *first).Bytes, StateBytes(1, 128, 922));
    EXPECT_EQ(SaveDirectly(*this, *second).Bytes, StateBytes(1, 896, 205));
    (firstGoesFirst ? first : second).reset();
    renderBoth(4000);
    const std::string what = firstGoesFirst ? "the first destroyed first" : "the second destroyed first";
    const std::vector<float>& survivorGot = firstGoesFirst ? secondGot : firstGot;
    const std::vector<float>& survivorExpected = firstGoesFirst ? secondExpected : firstExpected;
    EXPECT_TRUE(SameBits(survivorGot, survivorExpected))
        << what << ": " << FirstDifference(survivorGot, survivorExpected);
    const std::vector<float>& goneGot = firstGoesFirst ? firstGot : secondGot;
    const std::vector<float>& goneExpected = firstGoesFirst ? firstExpected : secondExpected;
    EXPECT_TRUE(SameBits(goneGot, Slice(goneExpected, 0, 4000)))
        << what << ": " << FirstDifference(goneGot, goneExpected);
    // One more comes and goes beside the survivor.
    EXPECT_TRUE(SameBits(NewInstance()->Render(input, 1000), DirectRender(input, Rate, {}, 1000))) << what;
  }
}

}  // namespace
}  // namespace lv2test
