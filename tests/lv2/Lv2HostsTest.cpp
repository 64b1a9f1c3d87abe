// The bundle in programs that load LV2 plug-ins: lv2_validate with the LV2 schemas, lilv's listing, and
// two file processors whose output must be what the substitute host makes of the same file.

#include <regex>
#include <sstream>

#include "Lv2Fixture.h"
#include "tests/common/TempFolder.h"

namespace lv2test {
namespace {

using testcommon::TTempFolder;

constexpr int32_t FileRate = 48000;

// The program on PATH; the test skips, saying so, when it is not installed.
#define REQUIRE_PROGRAM(variable, name)           \
  const std::string variable = FindProgram(name); \
  if (variable.empty()) GTEST_SKIP() << name << " is not installed (scripts/setup installs it)"

TEST(Lv2Bundle, TheLv2SchemasFindNothingToReport) {
  REQUIRE_PROGRAM(validate, "lv2_validate");
  const TRun run = RunProgram(
      validate, {BundleDir() + "/manifest.ttl", BundleDir() + "/zuri-zorir.ttl", BundleDir() + "/zuri-zorir-ui.ttl"});
  EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
  // The summary and nothing else: no error, no warning. The validator mentions schema files
  // that it does not read, which are not the bundle's.
  std::istringstream lines(run.Out + run.Err);
  std::vector<std::string> reported;
  for (std::string line; std::getline(lines, line);)
    if (!line.starts_with("Skipping file /usr/lib/lv2/")) reported.push_back(line);
  ASSERT_EQ(reported.size(), 1u) << run.Out << run.Err;
  EXPECT_TRUE(
      std::regex_match(reported[0], std::regex("Found 0 errors among [0-9]+ files \\(checked [0-9]+ restrictions\\)")))
      << reported[0];
}

TEST(Lv2Bundle, LilvListsThePluginWithItsPortsFeaturesAndInterface) {
  REQUIRE_PROGRAM(lv2info, "lv2info");
  const TRun run = RunProgram(lv2info, {"urn:vantor:zuri-zorir"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  for (const char* expected :
       {"Name:              Vantor Zuri Zorir", "Binary:            file://", "zuri-zorir.lv2/zuri-zorir.so",
        "http://lv2plug.in/ns/lv2core#hardRTCapable", "Extension Data:    http://lv2plug.in/ns/ext/state#interface",
        "Has latency:       no",
        "\t\turn:vantor:zuri-zorir#ui\n\t\t\tClass:  http://lv2plug.in/ns/extensions/ui#X11UI\n"})
    EXPECT_NE(run.Out.find(expected), std::string::npos) << expected << "\n" << run.Out;
  const std::regex port("Port ([0-9]+):\n(\t[^\n]*\n|\n)*?\t\tSymbol: +([a-z_]+)\n");
  std::vector<std::string> symbols;
  for (auto match = std::sregex_iterator(run.Out.begin(), run.Out.end(), port); match != std::sregex_iterator();
       ++match)
    symbols.push_back((*match)[1].str() + " " + (*match)[3].str());
  EXPECT_EQ(symbols, (std::vector<std::string>{"0 in_l", "1 in_r", "2 out_l", "3 out_r", "4 frequency", "5 amount"}));
  EXPECT_NE(run.Out.find("Minimum:     20.000000\n\t\tMaximum:     100.000000\n\t\tDefault:     60.000000"),
            std::string::npos)
      << run.Out;
  EXPECT_NE(run.Out.find("0.736842105 = \"Amount: ||||||||||||||\""), std::string::npos) << run.Out;
}

// A file processor, the block length it renders in, and how it is given the two settings.
struct THostCase {
  const char* Program;
  uint32_t BlockFrames;
  std::vector<std::string> (*Arguments)(const std::string& in, const std::string& out, const TSettings* settings);
};

std::string Number(float value) {
  std::ostringstream text;
  text.precision(9);
  text << value;
  return text.str();
}

std::vector<std::string> Lv2FileArguments(const std::string& in, const std::string& out, const TSettings* settings) {
  std::vector<std::string> arguments{"-i", in, "-o", out, "-b", "512"};
  if (settings)
    for (const std::string& setting :
         {"frequency:" + Number(settings->Frequency), "amount:" + Number(settings->Amount)})
      arguments.insert(arguments.end(), {"-p", setting});
  arguments.push_back("urn:vantor:zuri-zorir");
  return arguments;
}

// lv2apply runs the plug-in one frame at a time.
std::vector<std::string> Lv2ApplyArguments(const std::string& in, const std::string& out, const TSettings* settings) {
  std::vector<std::string> arguments{"-i", in, "-o", out};
  if (settings)
    arguments.insert(arguments.end(),
                     {"-c", "frequency", Number(settings->Frequency), "-c", "amount", Number(settings->Amount)});
  arguments.push_back("urn:vantor:zuri-zorir");
  return arguments;
}

void PrintTo(const THostCase& host, std::ostream* out) { *out << host.Program; }

const THostCase HostCases[] = {
    {"lv2file", 512, Lv2FileArguments},
    {"lv2apply", 1, Lv2ApplyArguments},
};

std::vector<std::string> ZorirArguments(const std::string& in, const std::string& out, const TSettings* settings,
                                        uint32_t blockFrames) {
  std::vector<std::string> arguments{
      "process", in, out, "--float", "--block", std::to_string(blockFrames), "--plugin", BundlePlugin()};
  if (settings)
    arguments.insert(arguments.end(),
                     {"--frequency", Number(settings->Frequency), "--amount", Number(settings->Amount)});
  return arguments;
}

class Lv2FileHost : public ::testing::TestWithParam<THostCase> {};

TEST_P(Lv2FileHost, GivesWhatTheSubstituteHostGives) {
  const THostCase& host = GetParam();
  if (BundleNeedsSanitizerRunTime)
    GTEST_SKIP() << host.Program << " cannot load a bundle built with a sanitizer, whose run time the program "
                 << "does not carry; the tests in this process cover the adapter under it";
  REQUIRE_PROGRAM(program, host.Program);
  const TTempFolder folder;
  const std::string in = folder.File("in.wav");
  // Quiet enough that the boost stays within full scale, which lv2file holds its output to.
  std::vector<float> signal = TestSignal(72000, FileRate);
  for (float& sample : signal) sample *= 0.25f;
  WriteFloatWav(in, signal, FileRate);
  // The designed settings (the host leaves the ports at their defaults, at a rate other than the
  // plug-in's initial one) and settings of the host's.
  const TSettings chosen{45, 0.6f};
  for (const TSettings* settings : {static_cast<const TSettings*>(nullptr), &chosen}) {
    const std::string what = settings ? "with settings" : "at the defaults";
    const std::string hosted = folder.File("hosted.wav");
    const std::string substitute = folder.File("zorir.wav");
    const TRun run = RunProgram(program, host.Arguments(in, hosted, settings));
    ASSERT_EQ(run.Status, 0) << what << "\n" << run.Out << run.Err;
    const TRun zorir = RunProgram(BinPath("zorir"), ZorirArguments(in, substitute, settings, host.BlockFrames));
    ASSERT_EQ(zorir.Status, 0) << zorir.Err;
    const std::vector<float> expected = ReadStereo(substitute);
    const std::vector<float> got = ReadStereo(hosted);
    EXPECT_TRUE(SameBits(got, expected)) << what << ": " << FirstDifference(got, expected);
    EXPECT_FALSE(SameBits(got, ReadStereo(in))) << what << ": the file went through unchanged";
  }
}

INSTANTIATE_TEST_SUITE_P(Lv2Hosts, Lv2FileHost, ::testing::ValuesIn(HostCases),
                         [](const ::testing::TestParamInfo<THostCase>& param) {
                           return std::string(param.param.Program);
                         });

}  // namespace
}  // namespace lv2test
