/*
 * Tests the model dimensions message, the help call and two child windows of the main window's
 * area: the errors list and the processing window. The dimensions and help tests run each function
 * against a ScriptedDialogs, which records each dialog call, and check the single recorded entry.
 * The window tests build a Host, which puts both windows and a third form into a shown MDI host
 * and pumps events, then drive the windows and check visibility, text and layout after further
 * event pumps.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QMdiSubWindow>

#include <string>

#include "app/gui/frmerrorlist.h"
#include "app/gui/frmstatusbar.h"
#include "app/gui/help_and_dimensions.h"
#include "model/state.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/units.h"

namespace mirvak {
namespace {

TEST(HelpAndDimensions, ModelDimensionsMessage) {
    struct Case {
        Vector3 size;
        const char* text;
    };
    // The second case's expected text shows one scale for every axis, with a length of a thousand
    // meters or more written in kilometers and no trailing zeros, as "2 kilometers".
    const Case cases[] = {
        {{0, 0, 0}, "Width: 0 meters\nLength: 0 meters\nHeight: 0 meters"},
        {{100, 50000, 82051.28f}, "Width: 2.44 meters\nLength: 1.22 kilometers\nHeight: 2 kilometers"},
    };
    for (const Case& c : cases) {
        State state;
        // The start values are applied before ModelSize is overwritten, so the rest of the state
        // is as the editor starts it.
        ApplyStartValues(state, "/tmp");
        state.ModelSize = c.size;
        ui::ScriptedDialogs dialogs;
        ShowModelDimensions(state, dialogs);
        ASSERT_EQ(dialogs.History().size(), 1u);
        const auto& shown = dialogs.History()[0];
        EXPECT_EQ(shown.Kind, "MsgBox");
        EXPECT_EQ(shown.Prompt, c.text);
        EXPECT_EQ(shown.Title, "Model Dimensions");
        EXPECT_EQ(shown.Buttons, ui::vbOKOnly);  // OK only, no icon
        // Showing the dimensions is read-only: the unsaved-changes flag and the size stay as they
        // were set.
        EXPECT_EQ(state.ModelChanged, kNoUnsavedChanges);
        EXPECT_EQ(state.ModelSize, c.size);
    }
}

// The help path is the start folder joined with the help file's name.
TEST(HelpAndDimensions, HelpOpensTheFileInTheStartFolder) {
    State state;
    ApplyStartValues(state, "/home/pilot/ships");
    ui::ScriptedDialogs dialogs;
    ShowHelp(state, dialogs);
    ASSERT_EQ(dialogs.History().size(), 1u);
    EXPECT_EQ(dialogs.History()[0].Kind, "ShowHelp");
    EXPECT_EQ(dialogs.History()[0].Prompt, "/home/pilot/ships/mirvak.hlp");
}

// An MDI host on screen with the two windows and one more child window.
struct Host {
    // Showing the host, activating it and pumping events lets the sub-windows and activation
    // changes exist before any test checks Shown or IsActive.
    Host() {
        host.resize(1000, 700);
        host.AddForm(&errors);
        host.AddForm(&status);
        host.AddForm(&other);
        other.SetCaption("other");
        host.show();
        QApplication::setActiveWindow(&host);
        QApplication::processEvents();
    }
    ui::MdiHost host;
    frmerrorlist errors;
    frmstatusbar status;
    ui::Form other;
};

TEST(ErrorsWindow, DesignAndRows) {
    Host h;
    frmerrorlist& w = h.errors;
    EXPECT_EQ(w.Caption(), "Errors");
    EXPECT_EQ(w.objectName(), "frmerrorlist");
    EXPECT_EQ(w.errorlist->objectName(), "errorlist");
    EXPECT_TRUE(w.errorlist->Locked());
    EXPECT_TRUE(w.errorlist->font().bold());
    EXPECT_FALSE(w.Shown());
    const auto flags = w.SubWindow()->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);

    w.errorlist->SetText("");
    // The first row already ends in CR LF. The second ends in a bare LF, which the expected text
    // shows stored as CR LF.
    w.AppendText("Mesh 0: face 3 has no texture\r\n");
    w.AppendText("Mesh 1: face 7 is not planar\n");
    EXPECT_EQ(w.errorlist->Text(), "Mesh 0: face 3 has no texture\r\nMesh 1: face 7 is not planar\r\n");
    EXPECT_EQ(w.errorlist->document()->blockCount(), 3);  // two rows and the empty one after the last line end

    // The box never holds more than 65535 characters.
    w.errorlist->SetText("");
    // Each row is 100 characters, so 700 rows make 70000, above kMaxLength. The stored length may
    // end one short of the limit, and the text must still start with a whole row.
    const std::string row = std::string(98, 'x') + "\r\n";
    for (int i = 0; i < 700; ++i) w.AppendText(row);
    const std::string all = w.errorlist->Text();
    EXPECT_LE(static_cast<int>(all.size()), frmerrorlist::kMaxLength);
    EXPECT_GE(static_cast<int>(all.size()), frmerrorlist::kMaxLength - 1);
    EXPECT_EQ(all.substr(0, row.size()), row);
}

TEST(ErrorsWindow, HidesWhenAnotherWindowBecomesActiveOrOnItsCloseBox) {
    Host h;
    h.errors.Show();
    h.errors.errorlist->SetText("Mesh 2: no faces");
    QApplication::processEvents();
    ASSERT_TRUE(h.errors.Shown());
    ASSERT_TRUE(h.errors.IsActive());

    // Activating another child window hides the errors window without clearing its text.
    h.other.Show();
    QApplication::processEvents();
    EXPECT_FALSE(h.errors.Shown());
    EXPECT_EQ(h.errors.errorlist->Text(), "Mesh 2: no faces");

    h.errors.Show();
    QApplication::processEvents();
    ASSERT_TRUE(h.errors.Shown());
    // The close box also only hides the window: the next checks find it hidden and the text kept.
    h.errors.SubWindow()->close();
    QApplication::processEvents();
    EXPECT_FALSE(h.errors.Shown());
    EXPECT_EQ(h.errors.errorlist->Text(), "Mesh 2: no faces");
}

TEST(ErrorsWindow, ListFillsTheClientAreaAtEverySize) {
    Host h;
    h.errors.Show();
    // The sizes include 0 x 0. The window is then minimized, and the list must still match the
    // client rectangle.
    for (const auto& [w, hgt] : {std::pair{6000, 9000}, std::pair{4365, 6480}, std::pair{300, 200}, std::pair{0, 0}}) {
        h.errors.Move(0, 0, w, hgt);
        QApplication::processEvents();
        EXPECT_EQ(h.errors.errorlist->geometry(), h.errors.rect()) << w << " x " << hgt;
    }
    h.errors.SubWindow()->showMinimized();
    QApplication::processEvents();
    EXPECT_EQ(h.errors.errorlist->geometry(), h.errors.rect());
}

TEST(ProcessingWindow, DesignAndProgress) {
    Host h;
    frmstatusbar& w = h.status;
    EXPECT_EQ(w.Caption(), "Processing");
    EXPECT_EQ(w.objectName(), "frmstatusbar");
    // The processing window has no close box, so only End hides it.
    EXPECT_FALSE(w.SubWindow()->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(w.progresstext->Caption(), "");
    EXPECT_EQ(w.progresstext->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(w.progressbar->parentWidget(), w.progressframe);
    EXPECT_EQ(w.progresstext->parentWidget(), w.progressframe);

    w.Begin(40, "Vertex Normals");
    EXPECT_TRUE(w.Shown());
    EXPECT_EQ(w.progressbar->Max(), 40);
    EXPECT_EQ(w.progressbar->Value(), 0);
    EXPECT_EQ(w.progresstext->Caption(), "Vertex Normals");
    // Each pair is a value set and the value shown: 41 is held at Max 40, and -3 is held at 0.
    const std::pair<int, int> steps[] = {{1, 1}, {25, 25}, {40, 40}, {41, 40}, {-3, 0}};
    for (const auto& [set, shown] : steps) {
        w.Progress(set);
        EXPECT_EQ(w.progressbar->Value(), shown) << set;
    }
    w.SetText("Writing");
    EXPECT_EQ(w.progresstext->Caption(), "Writing");

    w.End();
    EXPECT_FALSE(w.Shown());
}

TEST(ProcessingWindow, FrameFillsTheClientAreaAndKeepsItsChildrenInProportion) {
    Host h;
    frmstatusbar& w = h.status;
    w.Show();
    for (const auto& [width, height] : {std::pair{8190, 1845}, std::pair{15000, 3750}, std::pair{150, 100}}) {
        w.Move(0, 0, width, height);
        QApplication::processEvents();
        EXPECT_EQ(w.progressframe->geometry(), w.rect()) << width << " x " << height;
        const int fw = ui::WidthTwips(w.progressframe);
        const int bar = ui::WidthTwips(w.progressbar);
        // The bar keeps 6975/8055 of the frame's width, within 30 twips. For a frame of 8190, 6975
        // * 8190 / 8055 gives 7091.
        EXPECT_NEAR(bar, 6975LL * fw / 8055, 30) << width;
        // However small the window, the bar's right edge stays inside the frame.
        EXPECT_LE(w.progressbar->geometry().right(), w.progressframe->width());
    }
}

}  // namespace
}  // namespace mirvak
