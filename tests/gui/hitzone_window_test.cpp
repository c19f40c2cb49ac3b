// The hitzone window in the running editor, driven by real keys and focus
// moves: the hit-zone box edit on the texts of an axis, the target point and
// target ID, the two type lists, and what happens without a current mesh, with
// a type code from outside a list, with a box left unchanged and with text
// that is no number or does not fit.
#include <gtest/gtest.h>
#include <QApplication>

#include "app/gui/frmmirvak.h"
#include "geometry/gui/frmgeometry.h"
#include "gui_test_util.h"
#include "hitzone/gui/frmhitzone.h"
#include "hitzone/mesh_values.h"
#include "view_test_support.h"

namespace mirvak {
namespace {

using namespace viewtest;
using guitest::Focus;
using guitest::Key;
using Calls = std::vector<std::string>;
using Texts = std::vector<std::string>;

// What a value edit of these windows ends with: after Enter, PageUp or
// PageDown in a stepping box the view repaints at once; on leaving a box,
// and for the boxes that do not step, the scene alone.
const Calls kKeySteps{"CreateCall", "Draw"};
const Calls kSceneOnly{"CreateCall"};

enum class Trigger { Enter, PageUp, PageDown, Leave };

// Two selected meshes with different values; mesh 0 is current.
Mesh FirstMesh() {
    Mesh mesh = MeshOf({Square(0, 0, 0, 2, 2001)}, 1001);
    mesh.LODs[0].Selected = kTrue;
    mesh.MeshType = 5;
    mesh.ExplosionType = 2;
    mesh.HitzoneCenter = {4, 5, 6};
    mesh.HitzoneSpan = {1, 2, 3};
    mesh.HitzoneMin = {-1, -2, -3};
    mesh.HitzoneMax = {7, 8, 9};
    mesh.TargetId = 17;
    mesh.TargetPoint = {0.5f, 0.25f, 0.125f};
    mesh.Pivot = {1, 1, 1};
    return mesh;
}

Mesh SecondMesh() {
    Mesh mesh = MeshOf({Square(4, 0, 0, 2, 2002)}, 1002);
    mesh.LODs[0].Selected = kTrue;
    mesh.MeshType = 9;
    mesh.HitzoneCenter = {40, 50, 60};
    mesh.TargetId = 3;
    mesh.TargetPoint = {9, 9, 9};
    return mesh;
}

class HitzoneWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.window->propbar->Press("hitzone");
        ASSERT_TRUE(guitest::ShowActive(h.window.get()));
        h.RecordScenesAndDraws();
        Reset();
    }

    // The model loaded afresh and shown in the window, the focus on the mesh
    // type list (which shows the stored row, so leaving it writes nothing).
    void Reset(Mesh first = FirstMesh()) {
        Focus(w().meshtypetext);
        h.Load({first, SecondMesh()});
        h.refreshers->Refreshers::MeshScreens(0, 0);
        QApplication::processEvents();
        Recorded().clear();
        h.state.ModelChanged = kNoUnsavedChanges;
        shown = h.state.Meshes;
        messages = h.dialogs.MsgBoxPrompts().size();
    }

    frmhitzone& w() { return *h.window->hitzoneWindow; }
    Mesh& Current() { return h.state.Meshes[0]; }
    Calls& Recorded() { return h.refreshers->calls; }
    size_t NewMessages() { return h.dialogs.MsgBoxPrompts().size() - messages; }

    // Applies a box the way the trigger does; leaving moves to targetidtext
    // (or to Xtargettext when the box is targetidtext itself).
    void Apply(ui::TextBox* box, Trigger trigger) {
        Focus(box);
        switch (trigger) {
        case Trigger::Enter:
            Key(box, Qt::Key_Return);
            break;
        case Trigger::PageUp:
            Key(box, Qt::Key_PageUp);
            break;
        case Trigger::PageDown:
            Key(box, Qt::Key_PageDown);
            break;
        case Trigger::Leave:
            // Refused or not, the focus moves on.
            Focus(box == w().targetidtext ? w().Xtargettext : w().targetidtext);
            break;
        }
    }

    // The boxes of each axis: centre, span, minimum, maximum rows.
    std::array<std::array<ui::TextBox*, 3>, 4> HitzoneBoxes() {
        return {{
            {w().Xcentertext, w().Ycentertext, w().Zcentertext},
            {w().Xspantext, w().Yspantext, w().Zspantext},
            {w().Xmintext, w().Ymintext, w().Zmintext},
            {w().Xmaxtext, w().Ymaxtext, w().Zmaxtext},
        }};
    }
    Texts AxisTexts(Axis axis) {
        Texts texts;
        for (const auto& row : HitzoneBoxes()) texts.push_back(row[static_cast<size_t>(axis)]->Text());
        return texts;
    }

    ViewHarness h;
    std::vector<Mesh> shown;  // the model as the window was filled from it
    size_t messages = 0;
};

// The hit-zone box of an axis: the texts are the working copy, the other
// pair is recomputed and shown, three components are stored and the fourth
// keeps its value.
TEST_F(HitzoneWindowTest, HitzoneBoxesRecomputeTheOtherPairAndStoreThreeComponents) {
    struct Case {
        const char* what;
        Axis axis;
        Texts typed;  // centre, span, minimum, maximum; "" keeps the shown text
        int edited;   // 0 centre, 1 span, 2 minimum, 3 maximum
        Trigger trigger;
        Texts texts;                  // the four texts afterwards
        std::array<float, 4> stored;  // centre, span, minimum, maximum component
    };
    // clang-format off
    const Case cases[] = {
        {"centre 10, span 4, Enter in the centre", Axis::X, {"10", "4", "", ""}, 0, Trigger::Enter,
         {"10", "4", "8", "12"}, {10, 1, 8, 12}},
        {"the same, PageUp in the span", Axis::X, {"10", "4", "", ""}, 1, Trigger::PageUp,
         {"10", "5", "7.5", "12.5"}, {4, 5, 7.5f, 12.5f}},
        {"minimum 8, maximum 12, PageDown in the minimum", Axis::X, {"", "", "8", "12"}, 2, Trigger::PageDown,
         {"9.5", "5", "7", "12"}, {9.5f, 5, 7, 7}},
        {"maximum below the minimum", Axis::X, {"", "", "8", "2"}, 3, Trigger::Enter,
         {"5", "-6", "8", "2"}, {5, -6, -1, 2}},
        {"0.1 and 0.3 in double precision", Axis::X, {"0.1", "0.3", "", ""}, 1, Trigger::Enter,
         {"0.1", "0.3", "-0.05", "0.25"}, {4, 0.3f, -0.05f, 0.25f}},
        {"a span below the rounding", Axis::X, {"1", "0.00002", "", ""}, 1, Trigger::Enter,
         {"1", "0.00002", "0.99999", "1.00001"}, {4, 0, 1, 1}},
        {"a negative span in Y puts the minimum above the maximum", Axis::Y, {"5", "-2", "", ""}, 1, Trigger::Enter,
         {"5", "-2", "6", "4"}, {5, -2, 6, 4}},
        {"leaving the centre box", Axis::Z, {"10", "", "", ""}, 0, Trigger::Leave,
         {"10", "3", "8.5", "11.5"}, {10, 3, 8.5f, 11.5f}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        const auto boxes = HitzoneBoxes();
        const size_t a = static_cast<size_t>(c.axis);
        for (size_t i = 0; i < 4; ++i)
            if (!c.typed[i].empty()) boxes[i][a]->SetText(c.typed[i]);
        Apply(boxes[static_cast<size_t>(c.edited)][a], c.trigger);

        EXPECT_EQ(AxisTexts(c.axis), c.texts);
        const Mesh& m = Current();
        const std::array<float, 4> stored{ComponentOf(m.HitzoneCenter, c.axis), ComponentOf(m.HitzoneSpan, c.axis),
                                          ComponentOf(m.HitzoneMin, c.axis), ComponentOf(m.HitzoneMax, c.axis)};
        EXPECT_EQ(stored, c.stored);
        // The other axes and the other mesh keep their values and texts.
        Mesh others = m;
        for (MeshVector f :
             {MeshVector::HitzoneCenter, MeshVector::HitzoneSpan, MeshVector::HitzoneMin, MeshVector::HitzoneMax})
            ComponentOf(MeshVectorOf(others, f), c.axis) = ComponentOf(MeshVectorOf(shown[0], f), c.axis);
        EXPECT_EQ(others, shown[0]);
        EXPECT_EQ(h.state.Meshes[1], shown[1]);
        EXPECT_EQ(AxisTexts(c.axis == Axis::X ? Axis::Y : Axis::X),
                  c.axis == Axis::X ? (Texts{"5", "2", "-2", "8"}) : (Texts{"4", "1", "-1", "7"}));
        EXPECT_EQ(Recorded(), c.trigger == Trigger::Leave ? kSceneOnly : kKeySteps);
        EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);
        EXPECT_EQ(NewMessages(), 0u);
    }
}

// Target point boxes step, and every box stores the text read as a Single,
// rounded to 4 decimals, while the box keeps what was typed.
TEST_F(HitzoneWindowTest, TargetBoxesSetTheirComponentOfTheCurrentMesh) {
    struct Case {
        ui::TextBox* frmhitzone::*box;
        const char* typed;
        Trigger trigger;
        const char* text;
        Vector3 target;
    };
    const Case cases[] = {
        {&frmhitzone::Xtargettext, "0", Trigger::PageUp, "1", {1, 0.25f, 0.125f}},
        {&frmhitzone::Ytargettext, "0", Trigger::PageDown, "-1", {0.5f, -1, 0.125f}},
        {&frmhitzone::Ztargettext, "7.123449", Trigger::Enter, "7.123449", {0.5f, 0.25f, 7.1234f}},
        {&frmhitzone::Ztargettext, "-2.25", Trigger::Leave, "-2.25", {0.5f, 0.25f, -2.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Reset();
        ui::TextBox* box = w().*c.box;
        box->SetText(c.typed);
        Apply(box, c.trigger);
        EXPECT_EQ(box->Text(), c.text);
        Mesh expected = shown[0];
        expected.TargetPoint = c.target;
        EXPECT_EQ(Current(), expected);
        EXPECT_EQ(h.state.Meshes[1], shown[1]);
        EXPECT_EQ(Recorded(), c.trigger == Trigger::Leave ? kSceneOnly : kKeySteps);
        EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);
    }
}

// TargetId is the text read as a Long, halves to even; the box does not step
// and asks for no repaint.
TEST_F(HitzoneWindowTest, TargetIdRoundsHalvesToEven) {
    struct Case {
        const char* typed;
        Trigger trigger;
        int32_t id;
    };
    const Case cases[] = {
        {"2.5", Trigger::Enter, 2},
        {"3.5", Trigger::Enter, 4},
        {"-2.5", Trigger::Leave, -2},
        {"2147483647.4", Trigger::Enter, 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Reset();
        w().targetidtext->SetText(c.typed);
        Apply(w().targetidtext, c.trigger);
        EXPECT_EQ(Current().TargetId, c.id);
        EXPECT_EQ(w().targetidtext->Text(), c.typed);
        EXPECT_EQ(Recorded(), kSceneOnly);
        EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);
    }

    Reset();
    w().targetidtext->SetText("5");
    Apply(w().targetidtext, Trigger::PageUp);
    EXPECT_EQ(w().targetidtext->Text(), "5");
    EXPECT_EQ(Current().TargetId, 17);
    EXPECT_TRUE(Recorded().empty());
}

// The type lists store the chosen row on Enter and on leaving; neither asks
// for a repaint. Leaving a list that still shows the stored row writes
// nothing.
TEST_F(HitzoneWindowTest, TypeListsStoreTheChosenRowByEnterAndByLeaving) {
    struct Case {
        ui::ComboBox* frmhitzone::*list;
        int row;
        bool leave;
        int32_t meshType, explosionType;
    };
    const Case cases[] = {
        {&frmhitzone::meshtypetext, 7, false, 7, 2},   // "7-Bridge", Enter
        {&frmhitzone::meshtypetext, 31, true, 31, 2},  // leaving
        {&frmhitzone::exptypetext, 10, true, 5, 10},   // "10-BreakAndExplode4", then a click into targetidtext
        {&frmhitzone::exptypetext, 0, false, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Reset();
        ui::ComboBox* list = w().*c.list;
        Focus(list);
        list->SetListIndex(c.row);
        if (c.leave)
            Focus(w().targetidtext);
        else
            Key(list, Qt::Key_Return);
        EXPECT_EQ(Current().MeshType, c.meshType);
        EXPECT_EQ(Current().ExplosionType, c.explosionType);
        EXPECT_EQ(h.state.Meshes[1], shown[1]);
        EXPECT_EQ(Recorded(), kSceneOnly);
        EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);
    }

    Reset();
    Focus(w().exptypetext);
    Focus(w().targetidtext);
    Key(w().meshtypetext, Qt::Key_Down);  // other keys do nothing here
    EXPECT_EQ(h.state.Meshes, shown);
    EXPECT_TRUE(Recorded().empty());
    EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);
}

// A row picked from a type list's opened list with the mouse stores it at
// once, as Enter does; leaving the list afterwards writes nothing more.
TEST_F(HitzoneWindowTest, ARowPickedFromATypeListIsStoredAtOnce) {
    struct Case {
        ui::ComboBox* frmhitzone::*list;
        int row;
        int32_t meshType, explosionType;
    };
    const Case cases[] = {
        {&frmhitzone::meshtypetext, 7, 7, 2},  // "7-Bridge"
        {&frmhitzone::exptypetext, 3, 5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Reset();
        ui::ComboBox* list = w().*c.list;
        ASSERT_TRUE(guitest::PickFromList(*list, c.row));
        EXPECT_EQ(list->ListIndex(), c.row);
        EXPECT_EQ(Current().MeshType, c.meshType);
        EXPECT_EQ(Current().ExplosionType, c.explosionType);
        EXPECT_EQ(h.state.Meshes[1], shown[1]);
        EXPECT_EQ(Recorded(), kSceneOnly);
        EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);
        Recorded().clear();
        Focus(w().targetidtext);
        EXPECT_TRUE(Recorded().empty());
    }
}

// A type code from outside a list's rows shows no row there; the mesh can be
// edited all the same, and the code stays until the user picks a row.
TEST_F(HitzoneWindowTest, ATypeCodeFromOutsideTheListStaysUntilARowIsChosen) {
    Mesh foreign = FirstMesh();
    foreign.MeshType = 40;
    foreign.ExplosionType = -3;
    Reset(foreign);
    EXPECT_EQ(w().meshtypetext->ListIndex(), -1);
    EXPECT_EQ(w().exptypetext->ListIndex(), -1);
    EXPECT_EQ(h.Geometry().meshlist->ListIndex(), 0);

    Key(w().meshtypetext, Qt::Key_Return);
    Focus(w().exptypetext);
    Key(w().exptypetext, Qt::Key_Return);
    Focus(w().Xtargettext);
    EXPECT_EQ(h.state.Meshes, shown);
    EXPECT_TRUE(Recorded().empty());
    EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);

    w().Xtargettext->SetText("3");
    Key(w().Xtargettext, Qt::Key_Return);
    EXPECT_EQ(Current().TargetPoint.X, 3);
    EXPECT_EQ(Current().MeshType, 40);

    Focus(w().meshtypetext);
    w().meshtypetext->SetListIndex(3);
    Key(w().meshtypetext, Qt::Key_Return);
    EXPECT_EQ(Current().MeshType, 3);
    EXPECT_EQ(Current().ExplosionType, -3);
}

// Without a current row in meshlist (before any project is open the controls
// are enabled) nothing changes and no step runs; a stepped text stays as it
// was.
TEST_F(HitzoneWindowTest, WithoutACurrentMeshNothingChanges) {
    h.Geometry().meshlist->SetListIndex(-1);
    for (QWidget* c : std::initializer_list<QWidget*>{w().Xmintext, w().Xcentertext, w().targetidtext, w().Xtargettext,
                                                      w().meshtypetext})
        c->setEnabled(true);
    struct Case {
        QWidget* control;
        const char* text;
        int qtKey;
    };
    const Case cases[] = {
        {w().Xmintext, "3", Qt::Key_Return},         {w().Xcentertext, "3", Qt::Key_PageUp},
        {w().targetidtext, "3", Qt::Key_Return},     {w().Xtargettext, "3", Qt::Key_PageDown},
        {w().meshtypetext, nullptr, Qt::Key_Return},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        Focus(c.control);
        if (auto* box = qobject_cast<ui::TextBox*>(c.control)) box->SetText(c.text);
        if (c.control == w().meshtypetext) w().meshtypetext->SetListIndex(4);
        Key(c.control, c.qtKey);
        if (auto* box = qobject_cast<ui::TextBox*>(c.control)) {
            EXPECT_EQ(box->Text(), c.text);
        }
        Focus(w().exptypetext);  // leaving applies nothing either
        EXPECT_EQ(h.state.Meshes, shown);
        EXPECT_TRUE(Recorded().empty());
        EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);
    }
    EXPECT_EQ(NewMessages(), 0u);
}

// Leaving a box whose text still shows the stored value writes nothing: the
// text is rounded to 7 digits. The comparison is with the stored value, not
// with the text the window was filled with.
TEST_F(HitzoneWindowTest, LeavingABoxThatShowsTheStoredValueWritesNothing) {
    Mesh precise = FirstMesh();
    precise.TargetPoint.X = 1234.5678f;
    precise.HitzoneMin.X = 1234.5678f;
    precise.TargetId = 9;
    Reset(precise);
    ASSERT_EQ(w().Xtargettext->Text(), "1234.568");
    for (ui::TextBox* box : {w().Xtargettext, w().Xmintext, w().targetidtext}) {
        SCOPED_TRACE(box->objectName().toStdString());
        Focus(box);
        Focus(w().meshtypetext);
    }
    EXPECT_EQ(h.state.Meshes, shown);
    EXPECT_EQ(AxisTexts(Axis::X), (Texts{"4", "1", "1234.568", "7"}));  // the axis edit was skipped
    EXPECT_TRUE(Recorded().empty());
    EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);

    // Enter applies the shown text as it stands.
    Key(w().Xtargettext, Qt::Key_Return);
    EXPECT_EQ(Current().TargetPoint.X, 1234.568f);

    // After Enter the box shows the new stored value: leaving it writes
    // nothing, though the window was filled with another text.
    Reset(precise);
    Focus(w().Xtargettext);
    w().Xtargettext->SetText("5");
    Key(w().Xtargettext, Qt::Key_Return);
    Recorded().clear();
    h.state.ModelChanged = kNoUnsavedChanges;
    Focus(w().meshtypetext);
    EXPECT_TRUE(Recorded().empty());
    EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);

    // A typed text the rounding changed is applied again on leaving.
    Focus(w().Ztargettext);
    w().Ztargettext->SetText("1.234567");
    Key(w().Ztargettext, Qt::Key_Return);
    Recorded().clear();
    h.state.ModelChanged = kNoUnsavedChanges;
    Focus(w().meshtypetext);
    EXPECT_EQ(Current().TargetPoint.Z, 1.2346f);
    EXPECT_EQ(Recorded(), kSceneOnly);
    EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);
}

// Text that is no number, or a value the field cannot hold, changes nothing;
// a stepped text that does not fit leaves the box's text as it was, and the
// axis edit writes none of its texts.
TEST_F(HitzoneWindowTest, TextThatIsNoNumberOrDoesNotFitChangesNothing) {
    struct Case {
        const char* what;
        ui::TextBox* frmhitzone::*box;
        const char* text;
        Trigger trigger;
        size_t messages;
    };
    const Case cases[] = {
        {"no number", &frmhitzone::Xtargettext, "1,5", Trigger::Enter, 1},
        {"beyond a Single", &frmhitzone::Ytargettext, "1e39", Trigger::Leave, 1},
        {"stepped beyond a Single", &frmhitzone::Ztargettext, "3.5e38", Trigger::PageUp, 1},
        {"beyond a Long", &frmhitzone::targetidtext, "2147483647.5", Trigger::Enter, 1},
        {"empty", &frmhitzone::targetidtext, "", Trigger::Leave, 1},
        {"hit-zone text that is no number", &frmhitzone::Xmintext, "x", Trigger::Enter, 1},
        {"hit-zone centre stepped beyond a Single", &frmhitzone::Xcentertext, "3.5e38", Trigger::PageUp, 1},
        {"hit-zone span beyond a Single", &frmhitzone::Xmaxtext, "3e38", Trigger::Leave, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh first = FirstMesh();
        first.HitzoneMin.X = -3e38f;  // a span to 3e38 does not fit a Single
        Reset(first);
        ui::TextBox* box = w().*c.box;
        box->SetText(c.text);
        const Texts axis = AxisTexts(Axis::X);
        const int beeps = h.dialogs.BeepCount();
        Apply(box, c.trigger);
        EXPECT_EQ(box->Text(), c.text);
        EXPECT_EQ(AxisTexts(Axis::X), axis);
        EXPECT_EQ(h.state.Meshes, shown);
        EXPECT_TRUE(Recorded().empty());
        EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);
        EXPECT_EQ(NewMessages(), c.messages);
        EXPECT_EQ(h.dialogs.BeepCount() - beeps, c.messages == 0 ? 1 : 0);
        if (c.trigger == Trigger::Leave) {
            EXPECT_FALSE(box->hasFocus());
        }
    }

    // At load the maximum box is empty: Enter in the minimum box reads it.
    Reset();
    w().Xmaxtext->SetText("");
    Apply(w().Xmintext, Trigger::Enter);
    EXPECT_EQ(h.state.Meshes, shown);
    EXPECT_EQ(AxisTexts(Axis::X), (Texts{"4", "1", "-1", ""}));
    ASSERT_EQ(NewMessages(), 1u);
    EXPECT_EQ(h.dialogs.MsgBoxPrompts().back(), "\"\" is not a number this box can hold.");
}

}  // namespace
}  // namespace mirvak
