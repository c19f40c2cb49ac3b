// The texture window's colour-entry pages, both of them: the zoom around the
// pointer, the colour on offer read from the bitmap and the pick that
// appends it (fixture: tint_pages_fixture.h).
#include "tint_pages_fixture.h"

namespace mirvak {
namespace {

using namespace tint_pages_test;

// ---------------------------------------------------------------- zoom, colour on offer, pick

TEST_P(TintPagesTest, ZoomShowsTheViewerAroundThePointerUnderTheOverlay) {
    ui::PictureBox& zoom = *C().tintzoom;
    const ui::PictureBox& viewer = *C().viewer;
    ASSERT_EQ(zoom.ScaleWidth(), 68);
    ASSERT_EQ(zoom.ScaleHeight(), 68);
    SelectRows({0});  // pixel 0 marked
    Reset();
    MoveTo(2, 1);
    // Neighbour (dx, dy) owns the block from 4 (dx + 8), 4 (dy + 8).
    auto block = [&](int dx, int dy, int px = 0, int py = 0) {
        return zoom.Point(4 * (dx + 8) + px, 4 * (dy + 8) + py);
    };
    EXPECT_EQ(block(0, 0), FourColour(6));
    EXPECT_EQ(block(0, 0, 1, 3), FourColour(6));
    EXPECT_EQ(block(0, 0, 2, 2), 0);                        // the arrow's tip
    EXPECT_EQ(block(-2, -1), kMarkColour);                  // the mark shows in the zoom
    EXPECT_EQ(block(1, -1, 3, 0), FourColour(3));           // beside the arrow
    EXPECT_EQ(block(2, 0), viewer.Point(4, 1));             // the viewer's grey beyond the bitmap
    EXPECT_EQ(block(-8, -8), 0x808080);                     // outside the viewer: left grey
    EXPECT_EQ(zoom.Point(38, 42), ui::RGB(255, 255, 255));  // inside the arrow
    EXPECT_EQ(zoom.Point(34, 66), 0);                       // its left edge
    // Moving on draws the whole zoom again.
    MoveTo(3, 0);
    EXPECT_EQ(block(0, 0), FourColour(3));
    EXPECT_EQ(block(-1, 1), FourColour(6));
    EXPECT_TRUE(Recorded().empty());  // pointer moves run no step
    EXPECT_EQ(S().ModelChanged, kNoUnsavedChanges);
}

struct OfferCase {
    const char* name;
    double x, y;
    bool offered;
};
void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }

using TintOffer = TintPagesTable<OfferCase>;

// The colour on offer is the bitmap's at the pixel under the pointer, never
// the mark the viewer shows there, and only over the bitmap: 0 <= x < W and
// 0 <= y < H. A click appends it as a new last entry and marks the model.
TEST_P(TintOffer, TheOfferComesFromTheBitmap) {
    SelectRows({0, 2});  // pixels 0 and 7 marked, C focused
    MoveTo(c().x, c().y);
    const int x = static_cast<int>(std::floor(c().x)), y = static_cast<int>(std::floor(c().y));
    if (!c().offered) {
        EXPECT_EQ(ToolTip(), "");
        const int shown = C().viewer->Point(x, y);
        EXPECT_EQ(C().tintdisplay->BackColor(), shown < 0 ? 0x808080 : shown);
        Reset();
        ClickViewer(c().x, c().y);
        EXPECT_EQ(Entries(), kABCD);
        EXPECT_EQ(S().ModelChanged, kNoUnsavedChanges);
        EXPECT_EQ(C().colours[0]->ListCount(), 4);
        return;
    }
    const int p = 4 * y + x;
    const int colour = FourColour(p);
    EXPECT_EQ(C().tintdisplay->BackColor(), colour);
    EXPECT_EQ(ToolTip(), FormatValue(30 * p) + ", 100, " + FormatValue(250 - 30 * p));

    Reset();
    ClickViewer(c().x, c().y);
    ClickViewer(c().x, c().y);  // twice: two equal entries
    const TintEntry added{page.NewEntryLevel, 0, static_cast<uint8_t>(30 * p), 100, static_cast<uint8_t>(250 - 30 * p)};
    std::vector<TintEntry> expected = kABCD;
    expected.insert(expected.end(), {added, added});
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(RowsShown()[1], (std::vector<std::string>{"100", "100", "100", "2", "100", "100"}));
    ExpectLists({true, false, true, false, false, false}, 2);  // no selection or focus changes
    EXPECT_EQ(S().ModelChanged, kUnsavedChanges);              // so a quit asks
    EXPECT_TRUE(Recorded().empty());
    EXPECT_TRUE(C().texturelist->Checked(0));
    EXPECT_EQ(Marked(), (std::vector<int>{0, 7}));
}

BOTH_PAGES(TintOffer, OfferCase{"MarkedPixel0", 0, 0, true}, OfferCase{"MarkedPixel7", 3, 1, true},
           OfferCase{"Pixel5", 1, 1, true}, OfferCase{"ColumnW", 4, 0, false}, OfferCase{"RowH", 0, 2, false},
           OfferCase{"LeftOfTheViewer", -1, 0, false}, OfferCase{"AboveTheViewer", 2, -3, false},
           OfferCase{"FarOutside", 5000, 5000, false});

TEST_P(TintPagesTest, PickOnATextureWithoutEntriesTicksItsRow) {
    ClickRow(*C().texturelist, 1);
    EXPECT_FALSE(C().texturelist->Checked(1));
    MoveTo(6, 2);
    Reset();
    ClickViewer(6, 2);
    EXPECT_EQ(Entries(1), (std::vector<TintEntry>{{page.NewEntryLevel, 0, 0, 0, 255}}));
    EXPECT_TRUE(C().texturelist->Checked(1));
    EXPECT_EQ(RowsShown()[2], std::vector<std::string>{"255"});
    EXPECT_EQ(S().ModelChanged, kUnsavedChanges);
    EXPECT_EQ(Entries(0), kABCD);
}

// A texture whose bitmap cannot be read shows the placeholder: nothing of
// it is on offer.
TEST_P(TintPagesTest, ThePlaceholderOffersNothing) {
    AddTexture("missing.bmp", {});
    ClickRow(*C().texturelist, 2);
    ASSERT_EQ(C().viewer->Point(1, 1), kPlaceholderColour);
    MoveTo(1, 1);
    EXPECT_EQ(ToolTip(), "");
    Reset();
    ClickViewer(1, 1);
    EXPECT_TRUE(Entries(2).empty());
    EXPECT_EQ(S().ModelChanged, kNoUnsavedChanges);
}

}  // namespace
}  // namespace mirvak
