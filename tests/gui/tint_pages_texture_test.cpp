// The texture window's colour-entry pages: choosing a texture, every handler
// without a current texture, the entries through save and open, what only
// the illumination page does and the transparency page's keyed preview in
// the view (fixture: tint_pages_fixture.h).
#include "app/gui/post_edit.h"
#include "model/view_lists.h"
#include "support/allocation_failure.h"
#include "tint_pages_fixture.h"
#include "ui/application.h"
#include "util/memory_room.h"

namespace mirvak {
namespace {

using namespace tint_pages_test;

// ---------------------------------------------------------------- texture choice

TEST_P(TintPagesTest, ChoosingATextureFillsThePagesWithoutMarking) {
    SelectRows({1});
    Reset();
    ClickRow(*C().texturelist, 1);
    EXPECT_EQ(Recorded(), Calls{"TextureScreens(1)"});
    EXPECT_EQ(C().colours[0]->ListCount(), 0);
    EXPECT_EQ(S().ModelChanged, kNoUnsavedChanges);
    Reset();
    Key(C().texturelist, Qt::Key_Up);
    EXPECT_EQ(Recorded(), Calls{"TextureScreens(0)"});
    EXPECT_EQ(RowsShown()[0], (std::vector<std::string>{"0", "60", "210", "1"}));
    ExpectLists(Selection(4, false), -1);
}

// The picture of a texture's bitmap the pages show: the one the view made of
// its file when the file holds the same bitmap, whatever the room; one not
// made yet (the file changed since the record took its bitmap) counted
// first. A byte short of its room the pages show the grey placeholder and
// the user is told once, its need named, that nothing was changed; at its
// room the picture shows, and is counted no more after.
TEST_P(TintPagesTest, ATexturesPictureIsCountedUnlessOneIsMadeAlready) {
    constexpr int kSide = 512;
    constexpr int kGreen = 0x00C000;
    const uint64_t need = uint64_t{kSide} * kSide * static_cast<uint64_t>(PreviewBytesPerPixel());
    const auto solid = [](int colour) {
        std::array<uint8_t, 1024> palette{};
        palette[0] = static_cast<uint8_t>(colour & 0xFF);
        palette[1] = static_cast<uint8_t>((colour >> 8) & 0xFF);
        palette[2] = static_cast<uint8_t>(colour >> 16);
        return EncodeTextureBitmap(kSide, kSide, palette, std::vector<uint8_t>(size_t{kSide} * kSide, 0));
    };
    const auto shown = [this] {
        std::vector<int> colours;
        for (const TintPageDescription* p : {&kTransparencyPage, &kIlluminationPage})
            colours.push_back(h.window->textureWindow->Page(p->Kind).viewer->Point(1, 1) & 0xFFFFFF);
        return colours;
    };
    const std::vector<int> green(2, ui::RGB(0, 0xC0, 0)), grey(2, kPlaceholderColour);
    // Choose texture 0, then the big one at `room`.
    const auto choose = [this](std::optional<uint64_t> room) {
        ClickRow(*C().texturelist, 0);
        h.dialogs.ClearHistory();
        Reset();
        const ScopedAvailableMemory held(room);
        ClickRow(*C().texturelist, 2);
        QApplication::processEvents();
    };

    Write("big.bmp", solid(kGreen));
    AddTexture("big.bmp", {});
    choose(0);
    EXPECT_EQ(shown(), green) << "the view's picture of the same bitmap";
    EXPECT_TRUE(h.dialogs.MsgBoxPrompts().empty());

    // The file changed since the record took its bitmap: the view shows the
    // file, the pages the record's bitmap.
    Write("big.bmp", solid(0x0000FF));
    const std::vector<Texture> before = S().Textures;
    choose(need - 1);
    EXPECT_EQ(shown(), grey);
    ASSERT_EQ(h.dialogs.MsgBoxPrompts().size(), 1u);
    const std::string told = h.dialogs.MsgBoxPrompts()[0];
    EXPECT_NE(told.find("\"big.bmp\""), std::string::npos) << told;
    EXPECT_NE(told.find("it needs about 2 MB of memory"), std::string::npos) << told;
    EXPECT_NE(told.find("Nothing was changed."), std::string::npos) << told;
    EXPECT_TRUE(S().Textures == before);
    EXPECT_EQ(S().ModelChanged, kNoUnsavedChanges);

    choose(need);
    EXPECT_EQ(shown(), green);
    EXPECT_TRUE(h.dialogs.MsgBoxPrompts().empty());
    choose(0);
    EXPECT_EQ(shown(), green) << "made once";
    EXPECT_TRUE(h.dialogs.MsgBoxPrompts().empty());
    EXPECT_EQ(S().ModelChanged, kNoUnsavedChanges);
}

// A click on the texture row chosen leaves it as it was and changes
// nothing: a want of memory met wherever it runs is told as one that
// changed nothing, never as a command carried out; the model stays clean.
TEST_P(TintPagesTest, AClickOnTheRowChosenIsNeverToldAsCarriedOut) {
    const auto click = [this] { ClickRow(*C().texturelist, 0); };
    const auto settle = [] { QApplication::processEvents(); };
    click();
    settle();
    const int met = testalloc::AtProgramAllocationsOf(
        click, settle, 40, [this] { h.dialogs.ClearHistory(); },
        [this](size_t place) {
            EXPECT_EQ(h.dialogs.MsgBoxPrompts(), std::vector<std::string>{ui::kWantOfMemoryMessage})
                << "allocation " << place;
        });
    EXPECT_GT(met, 0);
    EXPECT_EQ(S().ModelChanged, kNoUnsavedChanges);
}

// ---------------------------------------------------------------- no current texture

// Every handler of the page, with the colour lists still holding rows, a
// selection and a current row, and a colour on offer, while the texture
// list has no current row, and while the lists hold a row more than the
// texture has entries: nothing in the model changes, nothing is marked and
// no scene is rebuilt.
TEST_P(TintPagesTest, EveryHandlerWithoutACurrentTexture) {
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant == 0 ? "no texture row" : "more rows than entries");
        ClickRow(*C().texturelist, 0);
        SelectRows({1, 2});
        MoveTo(1, 0);
        ASSERT_FALSE(ToolTip().empty());
        if (variant == 0) {
            C().texturelist->SetListIndex(-1);
        } else {
            for (ui::ListBox* list : C().colours) list->AddItem("7");
        }
        C().leveltext->setEnabled(true);
        C().tolerancetext->setEnabled(true);
        const std::vector<Texture> before = S().Textures;
        Reset();

        ClickRow(*C().colours[0], 1);
        ClickRow(*C().colours[2], 2, Qt::ControlModifier);
        Key(C().colours[1], Qt::Key_Down);
        C().levelbar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        C().tolerancebar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        for (ui::TextBox* box : {C().leveltext, C().tolerancetext}) {
            Focus(box);
            box->SetText("5");
            Key(box, Qt::Key_Return);
            Focus(C().colours[0]);
        }
        ClickViewer(1, 0);
        C().prioritymover->DownButton()->click();
        C().prioritymover->UpButton()->click();
        C().removecolor->click();

        EXPECT_EQ(S().Textures, before);
        EXPECT_EQ(S().ModelChanged, kNoUnsavedChanges);
        EXPECT_TRUE(Recorded().empty());
        EXPECT_TRUE(h.dialogs.MsgBoxPrompts().empty());
    }
}

// ---------------------------------------------------------------- save and open

// Entries made, reordered and edited on the page, saved, opened again: the
// same entries in the same order on both pages, shown by the page.
TEST_P(TintPagesTest, EntriesAndTheirOrderRoundTripThroughSaveAndOpen) {
    MoveTo(3, 1);
    ClickViewer(3, 1);  // E: pixel 7's colour
    ClickRow(*C().colours[0], 0);
    C().prioritymover->DownButton()->click();  // B, A, C, D, E
    ClickRow(*C().colours[0], 4);
    C().prioritymover->UpButton()->click();  // B, A, C, E, D
    C().tolerancetext->SetText("77");
    Key(C().tolerancetext, Qt::Key_Return);  // E's tolerance
    SelectRows({0});
    C().removecolor->click();  // A, C, E, D
    const TintEntry e{page.NewEntryLevel, 77, 210, 100, 40};
    ASSERT_EQ(Entries(), (std::vector<TintEntry>{kA, kC, e, kD}));
    const std::vector<Texture> made = S().Textures;

    savekvzmenu_Click(*h.window);
    ASSERT_EQ(S().ModelChanged, kNoUnsavedChanges);
    const std::string path = S().ProjectFolder + "/" + S().ProjectFolderName() + ".kvz";
    S().Textures.clear();
    h.dialogs.QueueOpenFile(ui::FileChoice{path, S().ProjectFolderName() + ".kvz"});
    kvzopenmenu_Click(*h.window);
    ASSERT_TRUE(h.dialogs.MsgBoxPrompts().empty());
    ASSERT_EQ(S().TextureCount(), 2);
    for (size_t t = 0; t < 2; ++t) {
        EXPECT_EQ(S().Textures[t].TransparencyEntries, made[t].TransparencyEntries);
        EXPECT_EQ(S().Textures[t].IlluminationEntries, made[t].IlluminationEntries);
    }
    ClickRow(*C().texturelist, 0);
    EXPECT_EQ(RowsShown()[0], (std::vector<std::string>{"0", "210", "210", "1"}));
    ClickRow(*C().colours[0], 2);
    EXPECT_EQ(C().tolerancetext->Text(), "77");
}

// ---------------------------------------------------------------- illumination only

class IlluminationPageTest : public TintPageFixture {
protected:
    IlluminationPageTest() : TintPageFixture(kIlluminationPage) {}
};

// A brightness from a project file that the bar cannot hold: shown in the
// box, the bar left where it is, nothing marked, and the entry keeps it,
// also when the box is left.
TEST_F(IlluminationPageTest, ABrightnessOutsideTheBarIsShownAndKept) {
    Entries()[1].Level = 20;
    Reset();
    ClickRow(*C().colours[0], 1);
    EXPECT_EQ(C().leveltext->Text(), "20");
    EXPECT_EQ(C().levelbar->Value(), 8);
    EXPECT_EQ(S().ModelChanged, kUnsavedChanges);  // the tolerance bar moved (0 to 30)
    Focus(C().leveltext);
    Reset();
    Focus(C().colours[0]);
    EXPECT_EQ(Entries()[1].Level, 20);
    EXPECT_EQ(C().leveltext->Text(), "8");
    EXPECT_EQ(S().ModelChanged, kNoUnsavedChanges);
    EXPECT_TRUE(Recorded().empty());
}

// Moved off such a brightness and refused for want of room (for the lists
// an earlier change left to its build: the view shows no brightness), the
// bar goes back where it stood and the box shows the brightness the entry
// keeps.
TEST_F(IlluminationPageTest, ARefusedMoveOffABrightnessOutsideTheBarLeavesTheBarWhereItStood) {
    Entries()[1].Level = 20;
    ClickRow(*C().colours[0], 1);
    ASSERT_EQ(C().levelbar->Value(), 8);
    h.controller->SceneLeftToNextBuild();
    Focus(C().levelbar);
    {
        ScopedAvailableMemory none(0);
        Key(C().levelbar, Qt::Key_Right);
    }
    EXPECT_EQ(h.dialogs.MsgBoxPrompts().size(), 1u);
    EXPECT_EQ(Entries()[1].Level, 20);
    EXPECT_EQ(C().levelbar->Value(), 8);
    EXPECT_EQ(C().leveltext->Text(), "20");
    EXPECT_EQ(C().leveldisplay->BackColor(), page.LevelSwatch(20));
}

// The brightness box's design text "0" is below the bar: it applies nothing.
TEST_F(IlluminationPageTest, TheDesignTextZeroAppliesNothing) {
    ClickRow(*C().colours[0], 1);
    C().leveltext->SetText("0");
    Reset();
    Key(C().leveltext, Qt::Key_Return);
    EXPECT_EQ(Entries()[1], kB);
    EXPECT_EQ(C().leveltext->Text(), "9");
    EXPECT_EQ(S().ModelChanged, kNoUnsavedChanges);
    EXPECT_TRUE(h.dialogs.MsgBoxPrompts().empty());
}

// ---------------------------------------------------------------- the keyed preview

class TransparencyPageTest : public TintPageFixture {
protected:
    TransparencyPageTest() : TintPageFixture(kTransparencyPage) {}
};

// The transparency page keys the current texture's view texture on the
// focused entry: in texture mode the key colour shows at the entry's
// opacity. The view textures keep their handles and OpenGL names.
TEST_F(TransparencyPageTest, TheViewPreviewsTheFocusedEntry) {
    Entries(1) = {{0, 0, 255, 0, 0}};
    S().RenderMode = "texture";
    Face face = Square(-4, -4, 0, 8, 2001);
    face.TextureNames[0] = "redblue.bmp";
    h.Load({MeshOf({face}, 1001)});
    const Vector3 redPoint{-2, 0, 0}, bluePoint{2, 0, 0};
    ClickRow(*C().texturelist, 1);
    h.Grab();
    const uint32_t keyedHandle = S().Textures[1].KeyedViewTexture;
    const uint32_t keyedName = h.View().Texture(keyedHandle)->GLName();
    ASSERT_NE(keyedName, 0u);
    auto red = [&] { return qRed(h.PixelAt(h.Grab(), redPoint)); };
    EXPECT_EQ(red(), 255);

    ClickRow(*C().colours[0], 0);  // opacity 0: the red half is see-through
    EXPECT_NEAR(red(), 0, 2);
    EXPECT_EQ(ColourText(h.PixelAt(h.Grab(), bluePoint)), ColourText(qRgb(0, 0, 255)));

    ui::HScrollBar& opacity = *C().levelbar;  // dragged to 128
    opacity.setSliderDown(true);
    opacity.setSliderPosition(128);
    opacity.setSliderDown(false);
    EXPECT_EQ(Entries(1)[0].Level, 128);
    EXPECT_NEAR(red(), 128, 2);

    C().removecolor->click();  // the key goes: opaque again
    EXPECT_EQ(red(), 255);
    EXPECT_EQ(S().Textures[1].KeyedViewTexture, keyedHandle);
    EXPECT_EQ(h.View().Texture(keyedHandle)->GLName(), keyedName);
}

// The windows shown again after a want of memory choose the focused entry
// again: a keyed view texture the view does not hold with its key (the
// bitmap written anew since) is made only where the room holds it, nothing
// counting it otherwise; with no room the view keeps the one it has.
TEST_F(TransparencyPageTest, ShownAgainTheFocusedEntryKeysTheViewTextureOnlyInRoom) {
    ClickRow(*C().colours[0], 1);
    const TextureUploads& uploads = TextureUploadsOf(h.View());
    const ViewImage* image = KeyedImage();
    ASSERT_NE(image, nullptr);
    const ColourKey key{true, image->KeyColor(), kB.Tolerance};
    const auto holds = [&] { return uploads.Holds(h.View(), S().Textures[0], S().ProjectFolder, key); };
    ASSERT_TRUE(holds());
    Write("four.bmp", FourByTwo());
    ASSERT_FALSE(holds());
    {
        ScopedAvailableMemory none(0);
        ShowModelAgain(*h.window);
    }
    EXPECT_FALSE(holds()) << "made with no room";
    EXPECT_EQ(C().colours[0]->ListIndex(), 1);
    ShowModelAgain(*h.window);
    EXPECT_TRUE(holds());
}

// A bitmap that has gone since the texture was chosen: the keyed view
// texture falls back to the placeholder with the key set, keeps its handle,
// and the user is told once.
TEST_F(TransparencyPageTest, AMissingBitmapKeysThePlaceholder) {
    const uint32_t keyed = S().Textures[0].KeyedViewTexture, plain = S().Textures[0].PlainViewTexture;
    std::filesystem::remove(S().ProjectFolder + "/four.bmp");
    ClickRow(*C().colours[0], 1);
    ClickRow(*C().colours[0], 2);
    EXPECT_EQ(S().Textures[0].KeyedViewTexture, keyed);
    EXPECT_EQ(S().Textures[0].PlainViewTexture, plain);
    const ViewTexture* texture = h.View().Texture(keyed);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Pixels().size(), QSize(64, 64));
    EXPECT_TRUE(texture->Image().KeyEnabled());
    EXPECT_EQ(texture->Image().KeyColor(), 210 * 65536 + 100 * 256 + 40);
    EXPECT_EQ(h.dialogs.MsgBoxPrompts().size(), 1u);
    EXPECT_EQ(Entries(), kABCD);
}

}  // namespace
}  // namespace mirvak
