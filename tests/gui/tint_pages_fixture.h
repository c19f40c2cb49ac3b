// The fixture of the texture window's colour-entry page tests
// (tint_pages_*_test.cpp): the editor with two textures in its project
// folder, the texture window in front on the page under test, the input
// it sends and what it reads back, and the tables run on both pages.
#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <new>
#include <utility>

#include "app/gui/frmmirvak.h"
#include "gui_test_util.h"
#include "model/bitmap_file.h"
#include "model/list_rows.h"
#include "panels/gui/texture_uploads.h"
#include "project/gui/project_commands.h"
#include "texture/gui/frmtexture.h"
#include "texture/mark_pixels.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/picture_box.h"
#include "ui/units.h"
#include "util/file_io.h"
#include "view_test_support.h"

namespace mirvak::tint_pages_test {

using namespace viewtest;
using Calls = std::vector<std::string>;
using guitest::ClickRow;
using guitest::Focus;
using guitest::Key;
using Selection = std::vector<bool>;

// four.bmp, 4 x 2: the pixel p = 4 y + x (y from the top) is
// RGB(30 p, 100, 250 - 30 p).
inline int FourColour(int p) { return ui::RGB(30 * p, 100, 250 - 30 * p); }

inline std::vector<uint8_t> FourByTwo() {
    std::array<uint8_t, 1024> palette{};
    for (int p = 0; p < 8; ++p) {
        palette[4 * p] = static_cast<uint8_t>(250 - 30 * p);
        palette[4 * p + 1] = 100;
        palette[4 * p + 2] = static_cast<uint8_t>(30 * p);
    }
    std::vector<uint8_t> pixels;
    for (int y = 1; y >= 0; --y)  // bottom row first
        for (int x = 0; x < 4; ++x) pixels.push_back(static_cast<uint8_t>(4 * y + x));
    return EncodeTextureBitmap(4, 2, palette, pixels);
}

// redblue.bmp, 8 x 8: the left half red, the right half blue.
inline std::vector<uint8_t> RedBlue() {
    std::array<uint8_t, 1024> palette{};
    palette[2] = 255;  // index 0: red
    palette[4] = 255;  // index 1: blue
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) pixels.push_back(x < 4 ? 0 : 1);
    return EncodeTextureBitmap(8, 8, palette, pixels);
}

// The entries of four.bmp on the page under test, with levels that both
// pages' bars can hold: A matches pixel 0, B pixels 1 to 3, C pixel 7, D none.
inline const TintEntry kA{4, 0, 0, 100, 250};
inline const TintEntry kB{9, 30, 60, 100, 190};
inline const TintEntry kC{16, 0, 210, 100, 40};
inline const TintEntry kD{1, 0, 1, 2, 3};
// The other page's entry, which the page under test never touches.
inline const TintEntry kOther{8, 5, 9, 9, 9};

inline const std::vector<TintEntry> kABCD{kA, kB, kC, kD};

inline TintEntry WithLevel(TintEntry e, int level) {
    e.Level = static_cast<uint8_t>(level);
    return e;
}
inline TintEntry WithTolerance(TintEntry e, int tolerance) {
    e.Tolerance = static_cast<uint8_t>(tolerance);
    return e;
}

inline std::string Name(const TintPageDescription& page) {
    return page.Kind == TintPageKind::Transparency ? "Transparency" : "Illumination";
}

// The editor with four.bmp (texture 0: A, B, C, D on the page under test)
// and redblue.bmp (texture 1: no entries) in its project folder, the texture
// window in front on the page under test, texture 0 chosen.
class TintPageFixture : public ::testing::Test {
protected:
    explicit TintPageFixture(const TintPageDescription& page) : page(page) {}

    void SetUp() override {
        h.refreshers->fillTextureWindow = true;
        S().ProjectFolder = h.folder.path().toStdString();
        Write("four.bmp", FourByTwo());
        Write("redblue.bmp", RedBlue());
        AddTexture("four.bmp", kABCD);
        AddTexture("redblue.bmp", {});
        h.window->propbar->Press("texture");
        h.window->propbar->Press(trans() ? "subtransparency" : "subillumination");
        ASSERT_TRUE(guitest::ShowActive(h.window.get()));
        ClickRow(*C().texturelist, 0);
        ASSERT_EQ(C().colours[0]->ListCount(), 4);
        h.RecordScenesAndDraws();
        Reset();
    }

    State& S() { return h.state; }
    bool trans() const { return page.Kind == TintPageKind::Transparency; }
    const TintPageDescription& other() const { return trans() ? kIlluminationPage : kTransparencyPage; }
    TintPageControls C() { return h.window->textureWindow->Page(page.Kind); }
    std::vector<TintEntry>& Entries(int t = 0) { return page.Entries(S().Textures[static_cast<size_t>(t)]); }

    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        ASSERT_EQ(WriteFileAtomically(S().ProjectFolder, name, bytes), "");
    }
    // A record as a load makes it, with a row in both texture lists.
    void AddTexture(const std::string& name, std::vector<TintEntry> entries) {
        Texture texture;
        texture.FileName = name;
        texture.Picture = ReadTextureBitmap(S().ProjectFolder + "/" + name).bitmap;
        page.Entries(texture) = std::move(entries);
        other().Entries(texture) = {kOther};
        S().Textures.push_back(std::move(texture));
        for (const TintPageDescription* p : {&kTransparencyPage, &kIlluminationPage})
            h.window->textureWindow->Page(p->Kind).texturelist->AddItem(TextureLabel(S().TextureCount() - 1));
    }

    // What the handlers recorded (refreshers and scene rebuilds; the view's
    // paints left out), then forgotten, and the model clean again.
    Calls Recorded() { return h.refreshers->CallsWithoutDraws(); }
    void Reset() {
        h.refreshers->calls.clear();
        S().ModelChanged = kNoUnsavedChanges;
    }

    // ---------------------------------------------------------------- input

    // The entries A, B, C, D again, texture 0 chosen again and entry `row`
    // focused, no message told yet.
    void FocusAfresh(int row) {
        Entries() = kABCD;
        ClickRow(*C().texturelist, 0);
        ClickRow(*C().colours[0], row);
        h.dialogs.ClearHistory();
    }
    // A handler whose second run meets a want of memory before it runs
    // (wantOfMemory), or tells a warning after it ran; runs counts the runs.
    static std::function<void()> SecondRunTells(std::function<void()> handler, bool wantOfMemory, int& runs) {
        return [handler = std::move(handler), wantOfMemory, &runs] {
            if (++runs == 2 && wantOfMemory) throw std::bad_alloc();
            handler();
            if (runs == 2) ui::Warn("Told.");
        };
    }

    // Rows selected with a click on the first and ctrl-clicks on the others,
    // in the red list.
    void SelectRows(std::initializer_list<int> rows) {
        bool first = true;
        for (int row : rows) {
            ClickRow(*C().colours[0], row, first ? Qt::NoModifier : Qt::ControlModifier);
            first = false;
        }
    }
    // The pointer over viewer pixel (x, y) (the viewer has no border).
    void MoveTo(double x, double y) {
        guitest::SendMouse(C().viewer, QEvent::MouseMove, QPointF(x + 0.25, y + 0.25), Qt::NoButton);
    }
    void ClickViewer(double x, double y) { guitest::ClickAt(C().viewer, QPointF(x + 0.25, y + 0.25)); }

    // ---------------------------------------------------------------- reading

    struct ListState {
        Selection selected;
        int focus;
        bool operator==(const ListState&) const = default;
    };
    static ListState StateOf(const ui::ListBox& list) {
        ListState s{{}, list.ListIndex()};
        for (int i = 0; i < list.ListCount(); ++i) s.selected.push_back(list.Selected(i));
        return s;
    }
    // The three colour lists all on one selection and current row.
    void ExpectLists(const Selection& selected, int focus) {
        for (ui::ListBox* list : C().colours) EXPECT_EQ(StateOf(*list), (ListState{selected, focus}));
    }
    std::array<std::vector<std::string>, 3> RowsShown() {
        std::array<std::vector<std::string>, 3> rows;
        for (size_t l = 0; l < 3; ++l) rows[l] = guitest::Rows(*C().colours[l]);
        return rows;
    }
    // The pixels of four.bmp that the viewer shows marked.
    std::vector<int> Marked() {
        std::vector<int> marked;
        for (int p = 0; p < 8; ++p)
            if (C().viewer->Point(p % 4, p / 4) == kMarkColour) marked.push_back(p);
        return marked;
    }
    // The editors as the page shows them.
    struct Editors {
        bool enabled;
        int levelBar;
        std::string levelText;
        int levelSwatch, toleranceBar;
        std::string toleranceText;
        bool operator==(const Editors&) const = default;
    };
    Editors Shown() {
        const TintPageControls c = C();
        return {c.levelbar->isEnabled(),     c.levelbar->Value(),     c.leveltext->Text(),
                c.leveldisplay->BackColor(), c.tolerancebar->Value(), c.tolerancetext->Text()};
    }
    Editors ShowingEntry(const TintEntry& e) {
        return {true, e.Level, FormatValue(e.Level), page.LevelSwatch(e.Level), e.Tolerance, FormatValue(e.Tolerance)};
    }
    Editors Blank() {
        const TintEditors b = BlankEditors(page);
        return {false, b.LevelBar, "", b.LevelSwatch, 0, ""};
    }
    std::string ToolTip() { return C().tintdisplay->toolTip().toStdString(); }
    const ViewImage* KeyedImage(int t = 0) {
        const ViewTexture* texture = h.View().Texture(S().Textures[static_cast<size_t>(t)].KeyedViewTexture);
        return texture ? &texture->Image() : nullptr;
    }

    const TintPageDescription& page;
    ViewHarness h;
};

class TintPagesTest : public TintPageFixture, public ::testing::WithParamInterface<const TintPageDescription*> {
protected:
    TintPagesTest() : TintPageFixture(*GetParam()) {}
};

// A table run on both pages: the page first, then the case's name.
template <class Case>
class TintPagesTable : public TintPageFixture,
                       public ::testing::WithParamInterface<std::tuple<const TintPageDescription*, Case>> {
protected:
    TintPagesTable() : TintPageFixture(*std::get<0>(this->GetParam())) {}
    const Case& c() const { return std::get<1>(this->GetParam()); }
};

struct PageAndCase {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<std::tuple<const TintPageDescription*, Case>>& info) const {
        return Name(*std::get<0>(info.param)) + std::get<1>(info.param).name;
    }
};

#define BOTH_PAGES(Suite, ...)                                                                                         \
    INSTANTIATE_TEST_SUITE_P(                                                                                          \
        BothPages, Suite,                                                                                              \
        ::testing::Combine(::testing::Values(&kTransparencyPage, &kIlluminationPage), ::testing::Values(__VA_ARGS__)), \
        PageAndCase())

}  // namespace mirvak::tint_pages_test
