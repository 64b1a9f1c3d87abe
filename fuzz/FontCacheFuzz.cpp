// Feeds the font-cache library a font file and a text record built from the input: either the input's own
// bytes as the font file, or an installed font damaged at the places the input names (so that the fuzzer
// reaches deep into a real font's tables), then draws and measures the text into a small bitmap whose
// border must stay untouched.

#include <dlfcn.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hostlibs/fontcache/FontCache.h"

namespace {

// The library's two entry points, held as plain function pointers because it is loaded at run time
// rather than linked.
struct TLibrary {
  TFontCacheAcquireFont AcquireFont;
  TFontCacheCleanUp CleanUp;
};

// Loads the library on the first call and returns the same pointers for every later input. The
// handle is never closed, so the pointers stay valid for the life of the process.
const TLibrary& Library() {
  static const TLibrary library = [] {
    void* handle = dlopen(VANTOR_BIN_DIR "/RuvadUvezEdeza_x64.so", RTLD_NOW | RTLD_LOCAL);
    if (!handle) abort();
    return TLibrary{reinterpret_cast<TFontCacheAcquireFont>(dlsym(handle, "FontCache_AcquireFont")),
                    reinterpret_cast<TFontCacheCleanUp>(dlsym(handle, "FontCache_CleanUp"))};
  }();
  return library;
}

// Read from disk once and kept intact; DamagedFont works on a copy. If the file cannot be opened
// the result is empty.
const std::vector<char>& InstalledFont() {
  static const std::vector<char> bytes = [] {
    std::ifstream stream("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  }();
  return bytes;
}

// Cuts the font short first and then overwrites up to 16 bytes, so every patch lands in the part
// that is kept. Offsets may repeat, in which case the later byte wins.
std::vector<char> DamagedFont(FuzzedDataProvider& input) {
  std::vector<char> bytes = InstalledFont();
  if (bytes.empty()) return bytes;
  // At least one byte stays, which keeps the upper bound bytes.size() - 1 below from wrapping
  // round.
  bytes.resize(input.ConsumeIntegralInRange<size_t>(1, bytes.size()));
  const size_t patches = input.ConsumeIntegralInRange<size_t>(0, 16);
  for (size_t i = 0; i < patches; ++i) {
    const size_t offset = input.ConsumeIntegralInRange<size_t>(0, bytes.size() - 1);
    bytes[offset] = static_cast<char>(input.ConsumeIntegral<uint8_t>());
  }
  return bytes;
}

// The bounded fields deliberately reach below zero; the unbounded ones take any finite float. The
// order of the calls decides which input bytes feed which field, so changing it gives saved inputs
// a new meaning.
TFontAttributes AttributesFrom(FuzzedDataProvider& input) {
  TFontAttributes attributes{};
  attributes.Height = input.ConsumeFloatingPointInRange<float>(-5, 200);
  attributes.Aspect = input.ConsumeFloatingPoint<float>();
  attributes.Weight = input.ConsumeFloatingPointInRange<float>(-5, 5);
  attributes.WeightAspect = input.ConsumeFloatingPoint<float>();
  attributes.Italic = input.ConsumeFloatingPointInRange<float>(-3, 3);
  attributes.Sharpness = input.ConsumeFloatingPoint<float>();
  attributes.Filter = input.ConsumeIntegralInRange<uint16_t>(0, 11);
  attributes.Hinting = input.ConsumeIntegralInRange<uint16_t>(0, 6);
  attributes.FontFlags = input.ConsumeIntegral<uint32_t>();
  return attributes;
}

// The drawable square is 64 pixels a side with 8 guard pixels around it, so the whole bitmap is 80
// by 80.
constexpr int32_t Side = 64;
constexpr int32_t Border = 8;
constexpr uint32_t Sentinel = 0x11223344;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The process id keeps fuzzers running side by side from overwriting each other's font file.
  static const std::string path = "/tmp/fontcache-fuzz-" + std::to_string(getpid()) + ".ttf";
  FuzzedDataProvider input(data, size);
  const TFontAttributes attributes = AttributesFrom(input);
  TFontTextRecord record{};
  record.Left = input.ConsumeFloatingPointInRange<double>(-200, 200);
  record.Top = input.ConsumeFloatingPointInRange<double>(-200, 200);
  // The extent can be negative: Left 10 with -50 gives Right -40, an inverted box.
  record.Right = record.Left + input.ConsumeFloatingPointInRange<double>(-50, 400);
  record.Bottom = record.Top + input.ConsumeFloatingPointInRange<double>(-50, 400);
  record.Colour = input.ConsumeIntegral<uint32_t>();
  record.Alpha = input.ConsumeIntegralInRange<int32_t>(-10, 2000);
  record.Flags = input.ConsumeIntegral<uint32_t>() & ~FontMeasureOnly;
  record.XSpacing = input.ConsumeFloatingPoint<double>();
  record.YSpacing = input.ConsumeFloatingPoint<double>();
  record.MaxXSpacing = input.ConsumeFloatingPoint<double>();
  const size_t length = input.ConsumeIntegralInRange<size_t>(0, 64);
  std::u16string text;
  // Any code unit may occur, including zero and unpaired surrogates.
  for (size_t i = 0; i < length; ++i) text.push_back(input.ConsumeIntegral<char16_t>());
  // The record only borrows this pointer, so the string must stay alive and unchanged until the
  // drawing is done.
  record.Text = text.c_str();

  // Chosen last because the raw branch takes all the bytes that remain. When the input has run
  // out, ConsumeBool gives false and the font file is empty.
  const std::vector<char> font = input.ConsumeBool() ? DamagedFont(input) : [&] {
    const std::vector<uint8_t> bytes = input.ConsumeRemainingBytes<uint8_t>();
    return std::vector<char>(bytes.begin(), bytes.end());
  }();
  // The temporary stream closes at the end of this statement, so the bytes are on file before the
  // library opens the path.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(font.data(), static_cast<std::streamsize>(font.size()));

  const TLibrary& library = Library();
  TFontObject* object = library.AcquireFont(path.c_str(), &attributes);
  // Even a damaged or empty font file must yield an object; null counts as a failure.
  if (!object) abort();
  constexpr int32_t stride = Side + 2 * Border;
  std::vector<uint32_t> pixels(static_cast<size_t>(stride) * stride, Sentinel);
  // The record sees only the inner square: its first pixel is index 8 * 80 + 8 = 648, and the
  // stride is in bytes, 320.
  record.Pixels = &pixels[Border * stride + Border];
  record.Stride = stride * 4;
  record.ClipWidth = Side;
  record.ClipHeight = Side;
  object->Operations->Text(object, &record);
  for (int32_t y = 0; y < stride; ++y)
    for (int32_t x = 0; x < stride; ++x) {
      // Columns and rows 8 to 71 may change; 7 and 72 already belong to the border.
      const bool inside = x >= Border && x < Border + Side && y >= Border && y < Border + Side;
      if (!inside && pixels[static_cast<size_t>(y) * stride + x] != Sentinel) abort();
    }
  TFontMetrics metrics;
  object->Operations->Metrics(object, &metrics);
  object->Operations->Release(object);
  // The file table keeps files by path; letting go of it makes the next input's file count.
  library.CleanUp();
  return 0;
}
