#include <cmath>
#include <filesystem>
#include <numbers>
#include <regex>
#include <sstream>

#include "ZorirFixture.h"
#include "host/DemoSignal.h"
#include "host/HostError.h"
#include "host/ImpulseResponse.h"

namespace plugtest {
namespace {

namespace fs = std::filesystem;
using testcommon::TTempFolder;

// The nominal centres of the ISO third-octave bands from 10 Hz to 20 kHz, as the table prints them.
const std::vector<std::string> IsoCentres{"10",   "12.5", "16",   "20",    "25",    "31.5",  "40",   "50",   "63",
                                          "80",   "100",  "125",  "160",   "200",   "250",   "315",  "400",  "500",
                                          "630",  "800",  "1000", "1250",  "1600",  "2000",  "2500", "3150", "4000",
                                          "5000", "6300", "8000", "10000", "12500", "16000", "20000"};

struct TTable {
  std::vector<std::string> Columns;           // the settings' labels
  std::vector<std::string> Frequencies;       // as printed
  std::vector<std::vector<double>> Decibels;  // a row per frequency, a value per column
};

TTable ParseTable(const std::string& text) {
  TTable table;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);  // the heading
  std::getline(lines, line);
  std::smatch label;
  for (std::string rest = line; std::regex_search(rest, label, std::regex("[0-9]+ Hz, amount [0-9.]+"));
       rest = label.suffix())
    table.Columns.push_back(label.str());
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string frequency;
    fields >> frequency;
    table.Frequencies.push_back(frequency);
    table.Decibels.emplace_back();
    double db;
    while (fields >> db) table.Decibels.back().push_back(db);
  }
  return table;
}

TEST(ZorirResponse, IsPrintedAtTheIsoThirdOctaveCentres) {
  const TRun run = RunZorir({"response"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_TRUE(run.Out.starts_with("Magnitude response in dB at 44100 Hz, from the plug-in's impulse response\n"))
      << run.Out;
  const TTable table = ParseTable(run.Out);
  EXPECT_EQ(table.Columns, std::vector<std::string>{"60 Hz, amount 0.75"});
  EXPECT_EQ(table.Frequencies, IsoCentres);
  // The boost well below the corner approaches 20 log10(1 + 2.52); the treble is left alone.
  EXPECT_NEAR(table.Decibels.front()[0], 10.66, 0.005);
  EXPECT_NEAR(table.Decibels.back()[0], 0, 0.005);
  EXPECT_EQ(run.Err, "");

  const TRun low = RunZorir({"response", "--rate", "8000"});
  ASSERT_EQ(low.Status, 0) << low.Err;
  EXPECT_EQ(ParseTable(low.Out).Frequencies.back(), "3150") << "the centres below half the rate";
}

// The filter's own shape at the designed settings: the boost falls through the corner, and just above it
// the low-passed copy, turned by more than a quarter cycle, takes away: a dip of about 2 dB near 150 Hz
// that is gone by a few hundred hertz.
TEST(ZorirResponse, TheDesignedBoostDipsJustAboveTheCorner) {
  const TTable table = ParseTable(RunZorir({"response"}).Out);
  const auto at = [&](const std::string& frequency) {
    const auto found = std::find(table.Frequencies.begin(), table.Frequencies.end(), frequency);
    return table.Decibels[static_cast<size_t>(found - table.Frequencies.begin())][0];
  };
  EXPECT_NEAR(at("63"), 3.72, 0.005);
  EXPECT_NEAR(at("100"), -0.75, 0.005);
  EXPECT_NEAR(at("160"), -1.95, 0.005);
  EXPECT_NEAR(at("200"), -1.54, 0.005);
  EXPECT_NEAR(at("400"), -0.47, 0.005);
  EXPECT_NEAR(at("1000"), -0.08, 0.005);
}

// The demo measures the power of its tones of 20, 30 and 40 Hz, summed; the response at those
// frequencies, combined the same way, must tell the same boost.
TEST(ZorirResponse, AtTheDefaultsItAgreesWithTheBoostTheDemoMeasures) {
  TTempFolder folder;
  const TRun demo = RunZorir({"demo", "--out", folder.File("demo")});
  ASSERT_EQ(demo.Status, 0) << demo.Err;
  std::smatch bass;
  ASSERT_TRUE(std::regex_search(demo.Out, bass, std::regex("Below 100 Hz: \\+([0-9.]+) dB\n"))) << demo.Out;

  std::vector<std::string> arguments{"response"};
  double power = 0;
  size_t tones = 0;
  for (const zorir::TDemoTone& tone : zorir::DemoTones())
    if (tone.FrequencyHz < zorir::BassLimitHz) {
      arguments.insert(arguments.end(), {"--at", std::to_string(static_cast<int>(tone.FrequencyHz))});
      ++tones;
    }
  const TRun response = RunZorir(arguments);
  ASSERT_EQ(response.Status, 0) << response.Err;
  const TTable table = ParseTable(response.Out);
  ASSERT_EQ(table.Decibels.size(), tones);
  // The tones have one amplitude, so their powers average.
  for (const auto& row : table.Decibels) power += std::pow(10.0, row[0] / 10) / static_cast<double>(tones);
  EXPECT_NEAR(10 * std::log10(power), std::stod(bass[1]), 0.1) << response.Out;

  // And the demo's own measurement before it is rounded for printing.
  TPlug plug;
  const zorir::TDemoSignal signal = zorir::MakeDemoSignal();
  std::vector<float> output = signal.Samples;
  plug->Render(output.data(), output.data(), static_cast<uint32_t>(signal.Frames));
  EXPECT_NEAR(10 * std::log10(power), zorir::MeasureBandChange(signal.Samples, output).BassDb, 0.02);
}

TEST(ZorirResponse, EverySettingGivenIsACurveOfItsOwn) {
  const TRun run =
      RunZorir({"response", "--frequency", "40", "--frequency", "100", "--amount", "0.5", "--amount", "1"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const TTable table = ParseTable(run.Out);
  EXPECT_EQ(table.Columns, (std::vector<std::string>{"40 Hz, amount 0.5", "40 Hz, amount 1", "100 Hz, amount 0.5",
                                                     "100 Hz, amount 1"}));
  const std::vector<double>& lowest = table.Decibels.front();
  ASSERT_EQ(lowest.size(), 4u);
  EXPECT_NEAR(lowest[3], 20 * std::log10(6.0), 0.1) << "the full gain of 5, nearly reached at 10 Hz";
  EXPECT_GT(lowest[3], lowest[1]) << "the higher corner is nearer its full gain at 10 Hz";
  EXPECT_GT(lowest[1], lowest[0]) << "the larger amount boosts more";
  const std::vector<double>& at100 = table.Decibels[10];
  EXPECT_GT(at100[3], at100[1]) << "the higher corner boosts 100 Hz more";
}

TEST(ZorirResponse, NoAmountIsFlatToTheLastDigit) {
  const TRun run = RunZorir({"response", "--amount", "0", "--rate", "96000"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  for (const auto& row : ParseTable(run.Out).Decibels) EXPECT_EQ(row, std::vector<double>{0});
  EXPECT_NE(run.Out.find("+0.00"), std::string::npos);
}

// The impulse response itself, against the steady state of sines rendered through the plug-in.
TEST(ImpulseResponse, GivesTheGainASineMeetsInTheSteadyState) {
  constexpr int32_t rate = 44100;
  TPlug impulse;
  const std::vector<float> response = zorir::RenderImpulseResponse(*impulse.Instance, 512, 60 * rate);
  EXPECT_LT(response.size(), size_t{2 * rate}) << "the designed filter dies away within a second";
  for (double frequency : {20.0, 60.0, 150.0, 1000.0, 15000.0}) {
    TPlug plug;
    std::vector<float> sine(2 * 2 * rate);
    for (size_t i = 0; i < sine.size() / 2; ++i)
      sine[2 * i] = sine[2 * i + 1] =
          static_cast<float>(0.25 * std::sin(2 * std::numbers::pi * frequency * static_cast<double>(i) / rate));
    std::vector<float> output = sine;
    plug->Render(output.data(), output.data(), static_cast<uint32_t>(output.size() / 2));
    // The second second, long after the filter settled.
    const double measured = 10 * std::log10(zorir::TonePower(output, 0, frequency, rate, rate, rate) /
                                            zorir::TonePower(sine, 0, frequency, rate, rate, rate));
    EXPECT_NEAR(zorir::ResponseDecibels(response, frequency, rate), measured, 0.01) << frequency << " Hz";
  }
}

TEST(ImpulseResponse, ThePlugInWithoutAmountGivesTheImpulseBack) {
  TPlug plug;
  plug->ParamOperation(1, 0, pfStore);
  const std::vector<float> response = zorir::RenderImpulseResponse(*plug.Instance, 512, 44100);
  std::vector<float> impulse(response.size());
  impulse[0] = impulse[1] = 1;
  EXPECT_EQ(response, impulse);
}

TEST(ImpulseResponse, AResponseThatIsNotFiniteOrDoesNotDieAwayIsAnError) {
  struct TCase {
    int32_t RawFrequency;
    size_t MaxFrames;
    const char* Problem;
  };
  for (const TCase& c : {TCase{std::numeric_limits<int32_t>::min(), 44100, "is not finite"},
                         TCase{512, 1024, "has not died away after 1024 frames"}}) {
    TPlug plug;
    plug->ParamOperation(0, c.RawFrequency, pfStore);
    try {
      zorir::RenderImpulseResponse(*plug.Instance, 512, c.MaxFrames);
      ADD_FAILURE() << "no error: " << c.Problem;
    } catch (const zorir::THostError& error) {
      EXPECT_EQ(std::string(error.what()), std::string("the plug-in: its response to an impulse ") + c.Problem);
    }
  }
}

// The drawing is integer-exact but for the anti-aliased curves and the text, which this machine's font
// library draws the same way every time: the pixels must match the reviewed picture exactly.
TEST(ZorirResponse, ThePlotOfTheDesignedSettingsMatchesTheReviewedPicture) {
  const fs::path output = fs::path(HOST_TEST_OUTPUT_DIR) / "ResponsePlot.png";
  fs::create_directories(output.parent_path());
  fs::remove(output);
  const TRun run = RunZorir({"response", "--png", output.string()});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const TPicture drawn = ReadPng(output.string());
  ASSERT_GT(drawn.Width, 0u) << "no picture at " << output;
  const TPicture reference = ReadPng((fs::path(HOST_TEST_DATA_DIR) / "ResponsePlot.png").string());
  ASSERT_GT(reference.Width, 0u) << "no reference picture; review " << output;
  EXPECT_EQ(drawn.Width, reference.Width);
  EXPECT_EQ(drawn.Height, reference.Height);
  EXPECT_TRUE(drawn.Rgb == reference.Rgb) << "compare " << output << " with tests/data/ResponsePlot.png";
}

TEST(ZorirResponse, APlotThatCannotBeWrittenFailsBeforeTheMeasuring) {
  TTempFolder folder;
  const TRun run = RunZorir({"response", "--png", folder.File("missing/plot.png")});
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "zorir: " + folder.File("missing/plot.png") +
                         ": cannot create a temporary file beside it: no such file or folder\n");
  EXPECT_EQ(run.Out, "") << "no table either";
}

TEST(ZorirResponse, APlotOnStandardOutputLeavesTheTableToStandardError) {
  TTempFolder folder;
  const TRun run = RunZorir({"response", "--png", "-"}, {.In = "/dev/null", .Out = folder.File("plot.png"), .Err = {}});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_TRUE(run.Err.starts_with("Magnitude response in dB at 44100 Hz")) << run.Err;
  EXPECT_GT(ReadPng(folder.File("plot.png")).Width, 0u);
}

}  // namespace
}  // namespace plugtest
