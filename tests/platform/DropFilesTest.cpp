#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/DropFiles.h"
#include "tests/platform/GeometryPrint.h"
#include "tests/platform/InputRecorder.h"
#include "tests/platform/PlatformFixture.h"

namespace platformtest {
namespace {

using namespace Platform;

// A form accepting files at (100, 100) with a panel inside it that does not.
class DropFiles : public TPlatformFixture {
 protected:
  DropFiles() {
    FormWindow = Form.Create(0, {100, 100, 500, 400});
    PanelWindow = Panel.Create(FormWindow, {10, 10, 110, 60});
    AcceptDroppedFiles(FormWindow, true);
    Form.OnMessage = [this](TMessage& message) {
      if (message.Id != msgDropFiles) return false;
      std::vector<std::u16string> names;
      for (uint32_t i = 0; i < DroppedFileCount(message.WParam); ++i)
        names.push_back(DroppedFileName(message.WParam, i));
      Names.push_back(names);
      TPoint point;
      EXPECT_TRUE(DropPoint(message.WParam, point));
      Points.push_back(point);
      EXPECT_TRUE(FinishDrop(message.WParam));
      return true;
    };
  }

  TInputRecorder Form, Panel;
  TWindowHandle FormWindow = 0, PanelWindow = 0;
  std::vector<std::vector<std::u16string>> Names;
  std::vector<TPoint> Points;
};

TEST_F(DropFiles, TheAcceptingWindowReadsTheNamesAndThePoint) {
  Backend->InjectFileDrop({130, 125}, {u"/music/kick.wav", u"/music/bass line.wav"});
  Backend->InjectFileDrop({400, 300}, {u"/music/pad.wav"});
  ProcessMessages();
  EXPECT_TRUE(Panel.Of(msgDropFiles).empty());
  ASSERT_EQ(Names.size(), 2u);
  EXPECT_EQ(Names[0], (std::vector<std::u16string>{u"/music/kick.wav", u"/music/bass line.wav"}));
  EXPECT_EQ(Points[0], (TPoint{30, 25})) << "on the panel, in the form's coordinates";
  EXPECT_EQ(Points[1], (TPoint{300, 200}));
}

TEST_F(DropFiles, AFinishedOrDeliveredDropIsGone) {
  int64_t drop = 0;
  Form.OnMessage = [&](TMessage& message) {
    if (message.Id == msgDropFiles) drop = message.WParam;
    return false;
  };
  Backend->InjectFileDrop({130, 125}, {u"a.wav"});
  ProcessMessages();
  ASSERT_NE(drop, 0);
  EXPECT_EQ(DroppedFileCount(drop), 0u);
  EXPECT_EQ(DroppedFileName(drop, 0), u"");
  TPoint point;
  EXPECT_FALSE(DropPoint(drop, point));
  EXPECT_FALSE(FinishDrop(drop));
}

TEST_F(DropFiles, NobodyHearsOfFilesDroppedWhereNoWindowAcceptsThem) {
  AcceptDroppedFiles(FormWindow, false);
  EXPECT_FALSE(AcceptsDroppedFiles(FormWindow));
  Backend->InjectFileDrop({130, 125}, {u"a.wav"});
  Backend->InjectFileDrop({10, 10}, {u"b.wav"});
  ProcessMessages();
  EXPECT_TRUE(Names.empty());
  EXPECT_TRUE(Panel.Deliveries.empty());
  EXPECT_FALSE(AcceptDroppedFiles(PanelWindow + 100, true));
}

}  // namespace
}  // namespace platformtest
