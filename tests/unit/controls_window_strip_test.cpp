// The preset-manager window's close strip.

#include "kit2_test_support.h"

#include "controls/WinMovCan.h"

using namespace kit2test;

namespace
{
// Recorders share one log so that the order of calls across listeners can be checked. They hold it
// by reference, so the log has to outlive them.
struct StripRecorder : winToolListener
{
    explicit StripRecorder (std::vector<std::string>& l, std::string n) : log (l), name (std::move (n)) {}
    void WIN_Action (WinMovCan*, int code) override { log.push_back (name + ":" + std::to_string (code)); }
    std::vector<std::string>& log;
    std::string name;
};
} // namespace

TEST (CloseStrip, APressAndAnyReleaseReportCloseToEveryListenerOnce)
{
    WinMovCan strip;
    EXPECT_EQ (strip.getWidth(), 70);
    EXPECT_EQ (strip.getHeight(), 22);

    std::vector<std::string> log;
    StripRecorder first (log, "first"), second (log, "second");
    strip.addListener (&first);
    strip.addListener (&second);
    strip.addListener (&first);

    strip.release();
    EXPECT_TRUE (log.empty()) << "a release without a press on the strip";

    strip.press();
    strip.release();
    // The later listener is told first, and first appears once although it was added twice.
    EXPECT_EQ (log, (std::vector<std::string> { "second:122", "first:122" }));
    // The earlier release used up the press, so this one reports nothing.
    strip.release();
    EXPECT_EQ (log.size(), 2u);
}

TEST (CloseStrip, LightsWhileThePointerIsOver)
{
    WinMovCan strip;
    strip.offImage = codedPicture (53, 17, blue, {}, blue);
    strip.onImage = codedPicture (53, 17, red, {}, red);

    // The strip is 70 x 22 but the button picture covers only part of it; pixels outside the
    // picture stay fully transparent, which reads as 0.
    auto image = snapshot (strip);
    EXPECT_EQ (pixel (image, 8, 10), blue);
    EXPECT_EQ (pixel (image, 30, 10), 0u) << "only the close button of the row";
    EXPECT_EQ (pixel (image, 8, 0), 0u);

    strip.pointerOver (true);
    // A repeated enter changes nothing, and a single leave is enough to put the light out.
    strip.pointerOver (true);
    EXPECT_TRUE (strip.hover);
    EXPECT_EQ (pixel (snapshot (strip), 8, 10), red);
    strip.pointerOver (false);
    EXPECT_EQ (pixel (snapshot (strip), 8, 10), blue);
}
