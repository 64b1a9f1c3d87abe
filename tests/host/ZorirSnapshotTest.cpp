// zorir snapshot and the demo's picture: the editor as message 35 gives it, drawn without a display.

#include <filesystem>
#include <string>
#include <vector>

#include "ZorirFixture.h"

namespace plugtest {
namespace {

namespace fs = std::filesystem;
using testcommon::TTempFolder;

const std::string Reviewed = HOST_TEST_DATA_DIR;

// Written where a person can look at it, and read back.
TPicture Snapshot(const std::string& name, const std::vector<std::string>& options, TRun* run = nullptr) {
  const fs::path output = fs::path(HOST_TEST_OUTPUT_DIR) / name;
  fs::create_directories(output.parent_path());
  fs::remove(output);
  std::vector<std::string> arguments{"snapshot", output.string()};
  arguments.insert(arguments.end(), options.begin(), options.end());
  const TRun done = RunZorir(arguments);
  EXPECT_EQ(done.Status, 0) << done.Err;
  if (run) *run = done;
  return ReadPng(output.string());
}

struct TDensityCase {
  std::vector<std::string> Options;
  std::string Reference;
  std::string Report;
};

// The panel at the designed settings, as the plug-in's own tests hold its paint to the reviewed pictures;
// --ppi sets the main density through the settings store, and the panel scales to twice its size.
TEST(ZorirSnapshot, TheHeadlessPictureIsTheReviewedOneAtEachDensity) {
  for (const TDensityCase& c : {
           TDensityCase{{}, "Editor96.png", ": the editor, 335 x 55 pixels; " + DesignedSettings + "\n"},
           TDensityCase{{"--ppi", "192"},
                        "Editor192.png",
                        ": the editor, 670 x 110 pixels at 192 pixels per inch; " + DesignedSettings + "\n"},
       }) {
    TRun run;
    const TPicture drawn = Snapshot("Snapshot" + c.Reference, c.Options, &run);
    const TPicture reference = ReadPng(Reviewed + "/" + c.Reference);
    ASSERT_GT(reference.Width, 0u) << c.Reference;
    EXPECT_EQ(drawn.Width, reference.Width) << c.Reference;
    EXPECT_EQ(drawn.Height, reference.Height) << c.Reference;
    EXPECT_TRUE(drawn.Rgb == reference.Rgb) << "compare Snapshot" << c.Reference << " with " << c.Reference;
    EXPECT_TRUE(run.Out.starts_with("Wrote ") && run.Out.ends_with(c.Report)) << run.Out;
    EXPECT_EQ(run.Err, "");
  }
}

// The knobs follow --frequency and --amount as they follow a host's automation, after --state: the
// state's raw ends and the options' ends draw the same panel, which is not the designed one.
TEST(ZorirSnapshot, TheKnobsFollowTheOptionsAndTheState) {
  TTempFolder folder;
  WriteBytes(folder.File("ends.bin"), StateBytes(1, 1024, 0));
  const TPicture designed = Snapshot("SnapshotDesigned.png", {});
  const TPicture options = Snapshot("SnapshotEnds.png", {"--frequency", "100", "--amount", "0"});
  const TPicture state = Snapshot("SnapshotEndsState.png", {"--state", folder.File("ends.bin")});
  const TPicture both = Snapshot("SnapshotStateThenOptions.png",
                                 {"--state", folder.File("ends.bin"), "--frequency", "60", "--amount", "0.75"});
  ASSERT_GT(designed.Width, 0u);
  EXPECT_TRUE(options.Rgb == state.Rgb);
  EXPECT_FALSE(options.Rgb == designed.Rgb);
  EXPECT_TRUE(both.Rgb == designed.Rgb) << "the options come after the state";
}

TEST(ZorirSnapshot, APictureOnStandardOutputLeavesTheReportToStandardError) {
  TTempFolder folder;
  const TRun run = RunZorir({"snapshot", "-"}, {.In = "/dev/null", .Out = folder.File("editor.png"), .Err = {}});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "Wrote standard output: the editor, 335 x 55 pixels; " + DesignedSettings + "\n");
  EXPECT_TRUE(ReadPng(folder.File("editor.png")).Rgb == ReadPng(Reviewed + "/Editor96.png").Rgb);
}

TEST(ZorirSnapshot, TheDemoWritesTheEditorsPicture) {
  TTempFolder folder;
  const TRun run = RunZorir({"demo", "--out", folder.File("demo")});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Out.find("Wrote " + folder.File("demo") + "/editor.png: the editor, 335 x 55 pixels\n"),
            std::string::npos)
      << run.Out;
  EXPECT_TRUE(ReadPng(folder.File("demo/editor.png")).Rgb == ReadPng(Reviewed + "/Editor96.png").Rgb);
}

}  // namespace
}  // namespace plugtest
