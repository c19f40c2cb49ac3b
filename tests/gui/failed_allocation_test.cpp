// Commands run through the main window with an allocation failing at every
// point of their run (tests/gui/failed_allocation_runs.h).
#include <QStyle>
#include <QToolButton>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "app/gui/toolbars.h"
#include "failed_allocation_runs.h"
#include "geometry/gui/frmmeshchoice.h"
#include "hardpoint/gui/frmengineglow.h"
#include "hardpoint/gui/frmhardpoint.h"
#include "hitzone/gui/frmhitzone.h"
#include "opt/opt_writer.h"
#include "shown_state.h"
#include "small_projects.h"
#include "ui/application.h"
#include "util/memory_room.h"
#include "view/gui/cxxx.h"
#include "view/gui/frmrenderscreen.h"

namespace mirvak::failruns {
namespace {

class FailedAllocationTest : public FailedAllocationRuns {
protected:
    // The geometry window in front at a level, with mesh row `mesh` clicked
    // at the mesh level first (and face row 0 clicked at the face level).
    void Geometry(const char* level, int mesh, bool texturePanel = false) {
        W().propbar->Press("geometry");
        W().propbar->Press(texturePanel ? "subtexture" : "subgeometry");
        W().dispbar->Press("mesh");
        guitest::ClickRow(*G().meshlist, mesh);
        if (std::string(level) == "mesh") return;
        W().dispbar->Press(level);
        guitest::ClickRow(*G().facelist, 0);
    }
    // A tool window's list with a row clicked, mesh row `mesh` picked first.
    void ItemRow(const char* window, ui::ListBox& list, int row) {
        Geometry("mesh", 0);
        W().propbar->Press(window);
        guitest::ClickRow(list, row);
    }
    // The transparency page in front, the hull texture's colour entry
    // focused (level 128, tolerance 2). The bars moving to its values mark
    // the model changed, as any move of theirs does: the mark is cleared,
    // as a save would.
    void FocusTintEntry() {
        const TintPageControls page = W().textureWindow->Page(TintPageKind::Transparency);
        Geometry("mesh", 0);
        W().propbar->Press("texture");
        W().propbar->Press("subtransparency");
        guitest::ClickRow(*page.texturelist, 0);
        guitest::ClickRow(*page.colours[0], 0);
        ASSERT_EQ(page.levelbar->Value(), 128);
        S().ModelChanged = kNoUnsavedChanges;
    }
    // Text typed into a box that has the focus, key by key.
    void TypeInto(ui::TextBox* box, const std::string& text) {
        guitest::Focus(box);
        box->selectAll();
        for (char c : text) {
            const QString typed(QChar::fromLatin1(c));
            guitest::SendKey(box, 0, Qt::NoModifier, false, QEvent::KeyPress, typed);
            guitest::SendKey(box, 0, Qt::NoModifier, false, QEvent::KeyRelease, typed);
        }
    }
};

TEST_F(FailedAllocationTest, MeshDelete) {
    ExpectWholeWhereverMemoryRunsOut({[this] { Geometry("mesh", 1); }, [this] { PostClick(G().meshdeletebut); }});
}

// With no memory from some point of the run on, also for showing the model
// again: the windows are mended before the next event.
TEST_F(FailedAllocationTest, MeshDeleteWithTheHeapFull) {
    ExpectWholeWhereverMemoryRunsOut({[this] { Geometry("mesh", 1); }, [this] { PostClick(G().meshdeletebut); }}, 100,
                                     Heap::StaysFull);
}

TEST_F(FailedAllocationTest, FaceDelete) {
    ExpectWholeWhereverMemoryRunsOut({[this] { Geometry("face", 0); }, [this] { PostClick(G().facedeletebut); }});
}

TEST_F(FailedAllocationTest, NormalFlip) {
    ExpectWholeWhereverMemoryRunsOut({[this] { Geometry("face", 1); }, [this] { PostClick(G().normalflipbut); }});
}

TEST_F(FailedAllocationTest, AssignToMesh) {
    ExpectWholeWhereverMemoryRunsOut({[this] {
                                          Geometry("face", 0);
                                          guitest::Click(G().faceassignbut);
                                          W().meshchoiceWindow->meshlist->SetListIndex(2);
                                      },
                                      [this] { PostClick(W().meshchoiceWindow->OKButton); }});
}

TEST_F(FailedAllocationTest, VertexNormals) {
    ExpectWholeWhereverMemoryRunsOut(
        {[this] { Geometry("face", 0); }, [this] { PostTrigger(W().Item("vertexnormalmenu")); }});
}

TEST_F(FailedAllocationTest, HardpointAdd) {
    ExpectWholeWhereverMemoryRunsOut({[this] {
                                          Geometry("mesh", 1);
                                          W().propbar->Press("hardpoint");
                                      },
                                      [this] { PostClick(W().hardpointWindow->hpaddbut); }});
}

TEST_F(FailedAllocationTest, HardpointDelete) {
    frmhardpoint& hp = *W().hardpointWindow;
    ExpectWholeWhereverMemoryRunsOut(
        {[this, &hp] { ItemRow("hardpoint", *hp.hardpointlist, 1); }, [&hp] { PostClick(hp.hpdeletebut); }});
}

TEST_F(FailedAllocationTest, HardpointValueBox) {
    frmhardpoint& hp = *W().hardpointWindow;
    ExpectWholeWhereverMemoryRunsOut({[this, &hp] {
                                          ItemRow("hardpoint", *hp.hardpointlist, 0);
                                          TypeInto(hp.Xhptext, "5");
                                      },
                                      [&hp] { PostKey(hp.Xhptext, Qt::Key_Return); }, hp.Xhptext});
}

TEST_F(FailedAllocationTest, EngineGlowAdd) {
    ExpectWholeWhereverMemoryRunsOut({[this] {
                                          Geometry("mesh", 2);
                                          W().propbar->Press("engine glow");
                                      },
                                      [this] { PostClick(W().engineglowWindow->egaddbut); }});
}

TEST_F(FailedAllocationTest, EngineGlowDelete) {
    frmengineglow& eg = *W().engineglowWindow;
    ExpectWholeWhereverMemoryRunsOut(
        {[this, &eg] { ItemRow("engine glow", *eg.engineglowlist, 0); }, [&eg] { PostClick(eg.egdeletebut); }});
}

TEST_F(FailedAllocationTest, EngineGlowValueBoxSteppedByPageUp) {
    frmengineglow& eg = *W().engineglowWindow;
    ExpectWholeWhereverMemoryRunsOut({[this, &eg] {
                                          ItemRow("engine glow", *eg.engineglowlist, 0);
                                          TypeInto(eg.Xegtext, "4");
                                      },
                                      [&eg] { PostKey(eg.Xegtext, Qt::Key_PageUp); }, eg.Xegtext});
}

// A click on the Visible box with an allocation failing wherever the program
// or the toolkit meets it, the toolkit's handling of the mouse release
// included: whatever the run left, Space on the box then does what a click
// does, the box and the selected mesh's visibility changing together (the
// keyboard's click is not taken for the mouse's).
TEST_F(FailedAllocationTest, SpaceOnTheVisibleBoxClicksItAfterAMouseReleaseThatRanOut) {
    Command click{[this] { Geometry("mesh", 0); }, [this] { PostClick(G().meshvisiblecheck); }};
    click.marks = false;
    RunOnce(click, std::nullopt);
    Open();
    click.prepare();
    Idle();
    const Delivered clean = CleanRun(click.post, testalloc::Reach::ProgramOrToolkitCode);
    ASSERT_EQ(S().Meshes[0].Visible, 0);
    size_t met = 0;
    for (size_t k : PointsOf(clean, 60)) {
        const Delivered ran = RunOnce(click, k, Heap::OneFailure, testalloc::Reach::ProgramOrToolkitCode);
        met += ran.met;
        const std::string run = "allocation " + std::to_string(k) + (ran.met ? "" : " (not met)");
        ui::CheckBox& box = *G().meshvisiblecheck;
        ASSERT_EQ(box.Value(), S().Meshes[0].Visible) << run;
        const int shown = box.Value();
        guitest::Focus(&box);
        Deliver([&box] { PostKey(&box, Qt::Key_Space); }, std::nullopt);
        EXPECT_EQ(box.Value(), 1 - shown) << run << ": Space did not click the box";
        EXPECT_EQ(S().Meshes[0].Visible, box.Value()) << run;
        if (HasFailure()) break;
    }
    EXPECT_GT(met, 0u);
}

// The boxes that show a value of their own again once their change is made
// (the angles 0, the sizes 100), a text typed into each and applied by
// Enter, with an allocation failing wherever the program or the toolkit
// meets it, the refresh that writes the box and the toolkit's setting of
// its text included: a box whose change was made shows the model's value,
// as a fresh refresh shows it, and not the text applied (Enter would apply
// it again); one whose change was not made keeps the typing. A test for
// each window's panel, so that they run side by side.
class ValueBoxRuns : public FailedAllocationTest {
protected:
    struct Box {
        ui::TextBox* box;
        const char* text;
    };
    void ExpectEachShowsTheModelsValue(const std::function<void()>& select, std::initializer_list<Box> boxes) {
        // The first face leans out of the plane the runs' faces lie in, so
        // that its Z size changes it too.
        State leaning = RunsModel();
        for (size_t c : {2, 3}) leaning.Meshes[0].LODs[0].Faces[0].Vertices[c].Position.Z = 1;
        ASSERT_EQ(WriteProjectFile(leaning, project, "runs.kvz"), "");
        for (const Box& b : boxes) {
            SCOPED_TRACE(b.box->objectName().toStdString());
            ExpectWholeWhereverMemoryRunsOut({[this, &select, &b] {
                                                  select();
                                                  TypeInto(b.box, b.text);
                                              },
                                              [&b] { PostKey(b.box, Qt::Key_Return); }, b.box},
                                             60, Heap::OneFailure, testalloc::Reach::ProgramOrToolkitCode);
        }
    }
};

TEST_F(ValueBoxRuns, TheFaceAnglesAndSizesShowTheModelsValueOnceTheirChangeIsMade) {
    frmgeometry& g = G();
    ExpectEachShowsTheModelsValue([this] { Geometry("face", 0); }, {{g.Xfaceangletext, "3"},
                                                                    {g.Yfaceangletext, "3"},
                                                                    {g.Zfaceangletext, "3"},
                                                                    {g.Xfacesizetext, "50"},
                                                                    {g.Yfacesizetext, "50"},
                                                                    {g.Zfacesizetext, "50"}});
}

TEST_F(ValueBoxRuns, TheMeshAnglesAndSizesShowTheModelsValueOnceTheirChangeIsMade) {
    frmgeometry& g = G();
    ExpectEachShowsTheModelsValue([this] { Geometry("mesh", 0); }, {{g.Xmeshangletext, "3"},
                                                                    {g.Ymeshangletext, "3"},
                                                                    {g.Zmeshangletext, "3"},
                                                                    {g.Xmeshsizetext, "50"},
                                                                    {g.Ymeshsizetext, "50"},
                                                                    {g.Zmeshsizetext, "50"}});
}

TEST_F(ValueBoxRuns, TheEngineGlowAnglesShowTheModelsValueOnceTheirChangeIsMade) {
    frmengineglow& eg = *W().engineglowWindow;
    ExpectEachShowsTheModelsValue([this, &eg] { ItemRow("engine glow", *eg.engineglowlist, 0); },
                                  {{eg.Xegangletext, "3"}, {eg.Yegangletext, "3"}, {eg.Zegangletext, "3"}});
}

// The OBJ, OPT and KVZ imports with the heap kept full from each point of
// their run on: an import taken back after its staging put bitmaps into the
// project folder takes them out again, however little memory is left.
TEST_F(FailedAllocationTest, AnImportTakenBackLeavesNoFileItPlaced) {
    // default.bmp, which the OBJ import gives its faces, in the start folder.
    ASSERT_EQ(WriteFileAtomically(start, "default.bmp", paneloracle::StripedBitmap(40)), "");
    ASSERT_EQ(WriteFileAtomically(start, "pair.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\ng a\nf 1 2 3\ng b\nf 3 2 1\n"), "");
    // An OPT file and a project, each with a texture of a bitmap the
    // project has none of.
    State source;
    source.ProjectFolder = start + "/plates";
    fs::create_directory(source.ProjectFolder);
    Texture plate;
    plate.FileName = "plate.bmp";
    ASSERT_EQ(WriteFileAtomically(source.ProjectFolder, plate.FileName, paneloracle::StripedBitmap(120)), "");
    source.Textures.push_back(plate);
    source.Meshes.push_back(MeshOf({RunsFace({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, plate.FileName)}, 0));
    source.MeshNames.push_back("PLATE");
    ASSERT_EQ(ExportOpt(source, OptGame::XWA), "");
    const std::string kvz = small_projects::WriteProject(start + "/other", small_projects::SmallModel(2, 1, "other"));
    const Files own = ProjectFiles();
    const struct {
        const char* item;
        std::string path;
    } imports[] = {
        {"objimportmenu", start + "/pair.obj"},
        {"optimportmenu", OptFilePath(source, OptGame::XWA)},
        {"kvzimportmenu", kvz},
    };
    for (const auto& i : imports) {
        SCOPED_TRACE(i.item);
        ExpectWholeWhereverMemoryRunsOut({[this, &i, &own] {
                                              // What an import before placed goes; the file is picked.
                                              for (const auto& [name, bytes] : ProjectFiles())
                                                  if (!own.contains(name)) fs::remove(project + "/" + name);
                                              Dialogs().QueueOpenFile(guitest::Choice(i.path));
                                          },
                                          [this, &i] { PostTrigger(W().Item(i.item)); }},
                                         60, Heap::StaysFull);
    }
}

// The double click's first click previews the bitmap, a command of its own.
TEST_F(FailedAllocationTest, TextureAssignedByDoubleClick) {
    Command command{[this] { Geometry("face", 0, true); },
                    [this] {
                        const std::vector<std::string> rows = guitest::Rows(*G().texturelist);
                        const auto spare = std::find(rows.begin(), rows.end(), "spare.bmp");
                        ASSERT_NE(spare, rows.end());
                        PostDoubleClickRow(*G().texturelist, static_cast<int>(spare - rows.begin()));
                    }};
    command.oneCommand = false;
    ExpectWholeWhereverMemoryRunsOut(command);
}

TEST_F(FailedAllocationTest, TextureTool) {
    ExpectWholeWhereverMemoryRunsOut(
        {[this] { Geometry("face", 0, true); }, [this] { PostClick(G().texhflipbut); }});
}

TEST_F(FailedAllocationTest, TintPageEntry) {
    const TintPageControls page = W().textureWindow->Page(TintPageKind::Transparency);
    ExpectWholeWhereverMemoryRunsOut({[this, page] {
                                          Geometry("mesh", 0);
                                          W().propbar->Press("texture");
                                          W().propbar->Press("subtransparency");
                                          guitest::ClickRow(*page.texturelist, 1);
                                          guitest::SendMouse(page.viewer, QEvent::MouseMove, QPointF(3, 3),
                                                             Qt::NoButton);
                                      },
                                      [page] { PostClickAt(page.viewer, QPointF(3, 3)); }});
}

// The level and tolerance bars moved by a key and by an arrow's click: the
// change is made, or taken back whole where memory runs out after the
// entry changed (the look at whether the view holds the keyed texture).
TEST_F(FailedAllocationTest, TintPageBars) {
    const TintPageControls page = W().textureWindow->Page(TintPageKind::Transparency);
    const auto keyOn = [this](ui::HScrollBar* bar) {
        return Command{[this, bar] {
                           FocusTintEntry();
                           guitest::Focus(bar);
                       },
                       [bar] { PostKey(bar, Qt::Key_Right); }};
    };
    const struct {
        const char* what;
        Command command;
    } cases[] = {
        {"Right on the tolerance bar", keyOn(page.tolerancebar)},
        {"Right on the level bar", keyOn(page.levelbar)},
        {"a click on the level bar's right arrow",
         {[this] { FocusTintEntry(); },
          [page] {
              PostClickAt(page.levelbar, guitest::ScrollBarPart(*page.levelbar, QStyle::SC_ScrollBarAddLine));
          }}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectWholeWhereverMemoryRunsOut(c.command);
    }
}

// A button's click and a bar's arrow with an allocation failing wherever
// the program or the toolkit meets it, the toolkit's handling of the press
// included: a press whose handling ran out does not click at its release,
// after the message that the command changed nothing.
TEST_F(FailedAllocationTest, APressThatRanOutActsNotAtItsRelease) {
    const TintPageControls page = W().textureWindow->Page(TintPageKind::Transparency);
    const struct {
        const char* what;
        Command command;
    } cases[] = {
        {"Add EG",
         {[this] {
              Geometry("mesh", 2);
              W().propbar->Press("engine glow");
          },
          [this] { PostClick(W().engineglowWindow->egaddbut); }}},
        {"the level bar's right arrow",
         {[this] { FocusTintEntry(); },
          [page] {
              PostClickAt(page.levelbar, guitest::ScrollBarPart(*page.levelbar, QStyle::SC_ScrollBarAddLine));
          }}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectWholeWhereverMemoryRunsOut(c.command, 80, Heap::OneFailure, testalloc::Reach::ProgramOrToolkitCode);
    }
}

// With no room for what the view would show, a command refused with its
// warning, and an allocation failing wherever the program or the toolkit
// meets it besides: one message, the refusal's or the last guard's (when
// the failure comes before the refusal); the model is the one before or the
// one the refusal leaves (a change that cannot be taken back stands, marked,
// the view as it was), and the windows show it.
TEST_F(FailedAllocationTest, ARefusalForRoomAndAWantOfMemoryAreOneMessage) {
    const TintPageControls page = W().textureWindow->Page(TintPageKind::Transparency);
    frmhardpoint& hp = *W().hardpointWindow;
    const struct {
        const char* what;
        Command command;
    } cases[] = {
        {"a click on the level bar's right arrow",
         {[this] { FocusTintEntry(); },
          [page] {
              PostClickAt(page.levelbar, guitest::ScrollBarPart(*page.levelbar, QStyle::SC_ScrollBarAddLine));
          }}},
        {"Right on the tolerance bar",
         {[this, page] {
              FocusTintEntry();
              guitest::Focus(page.tolerancebar);
          },
          [page] { PostKey(page.tolerancebar, Qt::Key_Right); }}},
        {"Add EG",
         {[this] {
              Geometry("mesh", 2);
              W().propbar->Press("engine glow");
          },
          [this] { PostClick(W().engineglowWindow->egaddbut); }}},
        {"Enter in a hardpoint's X box",
         {[this, &hp] {
              ItemRow("hardpoint", *hp.hardpointlist, 0);
              TypeInto(hp.Xhptext, "5");
          },
          [&hp] { PostKey(hp.Xhptext, Qt::Key_Return); }, hp.Xhptext}},
    };
    constexpr testalloc::Reach kAnywhere = testalloc::Reach::ProgramOrToolkitCode;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The change is counted, and refused, for the lists an earlier
        // change left to the next build.
        const auto prepare = [this, &c] {
            Open();
            c.command.prepare();
            Idle();
            W().ViewController->SceneLeftToNextBuild();
        };
        RunOnce(c.command, std::nullopt);
        prepare();
        const model_snapshot::ModelSnapshot before = Model();
        Delivered clean;
        {
            ScopedAvailableMemory none(0);
            clean = CleanRun(c.command.post, kAnywhere);
        }
        ASSERT_EQ(clean.told.size(), 1u);
        const model_snapshot::ModelSnapshot refused = Model();
        size_t met = 0;
        for (size_t k : PointsOf(clean, 40)) {
            prepare();
            Delivered ran;
            {
                ScopedAvailableMemory none(0);
                ran = Deliver(c.command.post, k, Heap::OneFailure, kAnywhere);
            }
            met += ran.met;
            const std::string run = "allocation " + std::to_string(k) + (ran.met ? "" : " (not met)");
            std::string said;
            for (const std::string& prompt : ran.told) said += "\n  \"" + prompt + "\"";
            EXPECT_EQ(ran.told.size(), 1u) << run << ":" << said;
            const model_snapshot::ModelSnapshot now = Model();
            EXPECT_TRUE(now == before || now == refused) << run << ": the model is neither before nor as refused";
            EXPECT_EQ(S().ModelChanged, now == before ? kNoUnsavedChanges : kUnsavedChanges) << run;
            if (now != before) {
                EXPECT_EQ(std::count(ran.told.begin(), ran.told.end(), ui::kWantOfMemoryMessage), 0) << run;
            }
            for (const std::string& line : Disagreements(now == before ? c.command.typedInto : nullptr, refused == before))
                ADD_FAILURE() << run << ": " << line;
            if (HasFailure()) break;
        }
        EXPECT_GT(met, 0u);
    }
}

// The level bar's right arrow held down with no room (its first step is
// refused), an allocation failing wherever the program or the toolkit meets
// it in the press: one message, which ends the gesture: the entry, the bar
// and its box stay at 128 while the arrow is held and after its release,
// and the mark stays clear.
TEST_F(FailedAllocationTest, ABarsArrowHeldWithNoRoomEndsWithTheOneMessage) {
    const TintPageControls page = W().textureWindow->Page(TintPageKind::Transparency);
    const QPoint arrow = guitest::ScrollBarPart(*page.levelbar, QStyle::SC_ScrollBarAddLine);
    const auto prepare = [this] {
        Open();
        FocusTintEntry();
        Idle();
        W().ViewController->SceneLeftToNextBuild();
    };
    const auto press = [page, arrow] { PostMouse(page.levelbar, QEvent::MouseButtonPress, arrow); };
    // Held past the toolkit's delay before the arrow repeats, then let go.
    const auto holdAndLetGo = [page, arrow] {
        guitest::RunEventsFor(750);
        PostMouse(page.levelbar, QEvent::MouseButtonRelease, arrow);
        Idle();
    };
    constexpr testalloc::Reach kAnywhere = testalloc::Reach::ProgramOrToolkitCode;
    prepare();
    Delivered clean;
    {
        ScopedAvailableMemory none(0);
        clean = CleanRun(press, kAnywhere);
        holdAndLetGo();
    }
    ASSERT_EQ(Dialogs().MsgBoxPrompts().size(), 1u);
    size_t met = 0;
    for (size_t k : PointsOf(clean, 16)) {
        prepare();
        {
            ScopedAvailableMemory none(0);
            met += Deliver(press, k, Heap::OneFailure, kAnywhere).met;
            holdAndLetGo();
        }
        const std::string run = "allocation " + std::to_string(k);
        std::string said;
        for (const std::string& prompt : Dialogs().MsgBoxPrompts()) said += "\n  \"" + prompt + "\"";
        EXPECT_EQ(Dialogs().MsgBoxPrompts().size(), 1u) << run << ":" << said;
        EXPECT_EQ(S().Textures[0].TransparencyEntries[0].Level, 128) << run;
        EXPECT_EQ(page.levelbar->Value(), 128) << run;
        EXPECT_EQ(page.leveltext->Text(), "128") << run;
        EXPECT_EQ(S().ModelChanged, kNoUnsavedChanges) << run;
        for (const std::string& line : Disagreements()) ADD_FAILURE() << run << ": " << line;
        if (HasFailure()) break;
    }
    EXPECT_GT(met, 0u);
}

TEST_F(FailedAllocationTest, HitzoneValueBox) {
    ExpectWholeWhereverMemoryRunsOut({[this] {
                                          Geometry("mesh", 0);
                                          W().propbar->Press("hitzone");
                                          TypeInto(W().hitzoneWindow->Xcentertext, "5");
                                      },
                                      [this] { PostKey(W().hitzoneWindow->Xcentertext, Qt::Key_Return); },
                                      W().hitzoneWindow->Xcentertext});
}

TEST_F(FailedAllocationTest, MeshListSelection) {
    Command command{[this] { Geometry("mesh", 0); }, [this] {
                        PostClickAt(G().meshlist->viewport(), guitest::RowPoint(*G().meshlist, 2));
                    }};
    command.marks = false;
    ExpectWholeWhereverMemoryRunsOut(command);
}

TEST_F(FailedAllocationTest, FaceListSelection) {
    Command command{[this] { Geometry("face", 0); }, [this] {
                        PostClickAt(G().facelist->viewport(), guitest::RowPoint(*G().facelist, 1));
                    }};
    command.marks = false;
    ExpectWholeWhereverMemoryRunsOut(command);
}

TEST_F(FailedAllocationTest, VertexListSelection) {
    Command command{[this] {
                        Geometry("face", 0);
                        W().dispbar->Press("vertex");
                        guitest::ClickRow(*G().Xvertexlist, 0);
                    },
                    [this] { PostClickAt(G().Xvertexlist->viewport(), guitest::RowPoint(*G().Xvertexlist, 2)); }};
    command.marks = false;
    ExpectWholeWhereverMemoryRunsOut(command);
}

// A click in the view on the fin, at the mesh level.
TEST_F(FailedAllocationTest, ViewPickSelection) {
    Command command{[this] { Geometry("mesh", 0); },
                    [this] { PostClickAt(&h.View(), h.Project({1, 7, 0})); }};
    command.marks = false;
    ExpectWholeWhereverMemoryRunsOut(command);
}

// A zoom that takes the view across a mesh's LOD distance (Shift+Up in the
// pan mode, which brings the hull in) builds the scene anew outside any
// command's steps: with an allocation failing at each point of it (the
// program's, then anywhere, the toolkit's delivery of the key included),
// the view shows the scene of the distance it is at, the user is told once
// whether the zoom was carried out, and nothing the toolkit warns of where
// the failure meets the program's code.
TEST_F(FailedAllocationTest, AZoomAcrossALODDistanceShowsTheSceneOfItsDistance) {
    double from = 0;
    const auto prepare = [this, &from] {
        Open();
        W().renderWindow->cameraop[1]->SetValue(true);  // pan
        from = S().ViewHalfExtent;
        S().Meshes[0].LODs[0].LODDistance = static_cast<float>(ViewDistance(from * 0.95));
        h.controller->CreateCall();
        Idle();
    };
    // The key as the render window's key preview hands it over.
    const auto zoomIn = [this] {
        frmrenderscreen* window = W().renderWindow;
        QMetaObject::invokeMethod(window, [window] { window->KeyDown(ui::vbKeyUp, 1); }, Qt::QueuedConnection);
    };
    prepare();
    Deliver(zoomIn, std::nullopt);
    for (const testalloc::Reach reach : {testalloc::Reach::ProgramCode, testalloc::Reach::ProgramOrToolkitCode}) {
        const bool program = reach == testalloc::Reach::ProgramCode;
        SCOPED_TRACE(program ? "the program's allocations" : "the toolkit's too");
        prepare();
        const QImage far = h.Grab();
        const Delivered clean = CleanRun(zoomIn, reach);
        ASSERT_DOUBLE_EQ(S().ViewHalfExtent, from * 0.9);
        ASSERT_GT(PixelsApart(far, h.Grab()), kPixelsApart) << "the zoom shows no other scene";
        size_t met = 0, zoomed = 0;
        for (size_t k : PointsOf(clean, program ? 300 : 150)) {
            prepare();
            const Delivered ran = Deliver(zoomIn, k, Heap::OneFailure, reach);
            met += ran.met;
            const std::string run = "allocation " + std::to_string(k) + (ran.met ? "" : " (not met)");
            // The program zooms whole once it has found the room of the
            // scene (a want of memory in that count refuses the zoom, in
            // the view's words); the toolkit may fail to deliver the key at
            // all.
            const bool zoomedIn = S().ViewHalfExtent == from * 0.9;
            zoomed += zoomedIn;
            if (!ran.met) {
                EXPECT_TRUE(zoomedIn) << run;
            }
            if (!zoomedIn) {
                EXPECT_DOUBLE_EQ(S().ViewHalfExtent, from) << run;
            }
            EXPECT_EQ(ran.told.size(), ran.met ? 1u : 0u) << run;
            if (ran.told.size() == 1) {
                const std::string& told = ran.told.front();
                if (zoomedIn)
                    EXPECT_EQ(told, ui::kWantOfMemoryAfterChangeMessage) << run;
                else if (program)
                    EXPECT_EQ(told, kViewNotChanged) << run;
                else
                    EXPECT_TRUE(told == ui::kWantOfMemoryMessage || told == kViewNotChanged) << run << ": " << told;
            }
            if (program) {
                EXPECT_EQ(warnings.Count(), 0) << run << ": the toolkit warned: " << warnings.Text();
            }
            for (const std::string& line : Disagreements()) ADD_FAILURE() << run << ": " << line;
            if (HasFailure()) break;
        }
        EXPECT_GT(met, 0u);
        EXPECT_GT(zoomed, 0u);
    }
}

// "High Level" from the low LOD at the face level with an allocation
// failing at each point of the program's part of its run (the LOD's
// selection shown in the lists included, ShowSelectionAtLOD): the LOD is
// the one before or the high one, the toolbar's LOD buttons show it, every
// list and panel shows the model at it, and the one message says the
// command was carried out exactly when the LOD changed.
TEST_F(FailedAllocationTest, HighLevelWhereverMemoryRunsOut) {
    const auto prepare = [this] {
        Open();
        Geometry("face", 0);
        W().dispbar->Press("low level");
        Idle();
    };
    const auto highLevel = [this] { PostClick(W().dispbar->ButtonWidget(dispbar_index::HighLevel)); };
    prepare();
    Deliver(highLevel, std::nullopt);
    prepare();
    const Delivered clean = CleanRun(highLevel);
    ASSERT_EQ(S().CurrentLOD, kHighLOD);
    ASSERT_TRUE(clean.told.empty());
    size_t met = 0, high = 0;
    for (size_t k : PointsOf(clean, 300)) {
        prepare();
        const Delivered ran = Deliver(highLevel, k);
        met += ran.met;
        const std::string run = "allocation " + std::to_string(k) + (ran.met ? "" : " (not met)");
        const bool isHigh = S().CurrentLOD == kHighLOD;
        high += isHigh;
        if (!ran.met) {
            EXPECT_TRUE(isHigh) << run;
        }
        EXPECT_EQ(W().dispbar->Value(dispbar_index::HighLevel), isHigh) << run;
        EXPECT_EQ(W().dispbar->Value(dispbar_index::LowLevel), !isHigh) << run;
        EXPECT_EQ(ran.told.size(), ran.met ? 1u : 0u) << run;
        if (ran.told.size() == 1) {
            const std::string& told = ran.told.front();
            if (isHigh)
                EXPECT_EQ(told, ui::kWantOfMemoryAfterChangeMessage) << run;
            else
                EXPECT_TRUE(told == ui::kWantOfMemoryMessage || told == kViewNotChanged) << run << ": " << told;
        }
        EXPECT_EQ(warnings.Count(), 0) << run << ": the toolkit warned: " << warnings.Text();
        for (const std::string& line : Disagreements()) ADD_FAILURE() << run << ": " << line;
        if (HasFailure()) break;
    }
    EXPECT_GT(met, 0u);
    EXPECT_GT(high, 0u);
}

// The display toolbar's buttons and the texture panel's two buttons with an
// allocation failing at each point of the count of their room in turn, and
// at points spread over the rest of the click (the scene built, the panels
// shown, the paints): at the room the system reports, which the count reads
// from its files, and at a room that holds the change only once the count
// has walked the lists it would build. The modes are those before or after
// the click, and every button of both toolbars shows them as a run that
// ended so without a failure does; every panel and the view show the model;
// a run that met the failure told one message.
TEST_F(FailedAllocationTest, TheButtonsShowTheModesWhateverFailsInTheCountOfRoom) {
    struct Case {
        const char* key;
        bool display;  // the display toolbar's, else the panel toolbar's
        std::function<void()> prepare;
    };
    const auto at = [this](const char* level, std::initializer_list<const char*> keys = {}) {
        return [this, level, keys] {
            Geometry(level, 0);
            for (const char* key : keys) W().dispbar->Press(key);
        };
    };
    const Case cases[] = {
        {"texture", true, at("face")},
        {"wireframe", true, at("face", {"texture"})},
        {"face", true, at("mesh")},
        {"vertex", true, at("face")},
        {"mesh", true, at("face")},
        {"low level", true, at("face")},
        {"no norm", true, at("face", {"norm"})},
        {"norm", true, at("face", {"no norm"})},
        {"subtexture", false, at("face")},
        {"subgeometry", false,
         [this] {
             Geometry("face", 0);
             W().propbar->Press("subtexture");
         }},
    };
    const auto buttons = [this] { return shown::Buttons(W()); };
    for (const Case& c : cases) {
        ui::Toolbar& bar = c.display ? *W().dispbar : *W().propbar;
        const auto click = [&bar, &c] { PostClick(bar.ButtonWidget(bar.IndexOf(c.key))); };
        // Opened anew as wire at the high LOD with the normals shown (open
        // keeps the modes before it).
        const auto prepare = [this, &c] {
            for (const char* key : {"wireframe", "high level", "norm"}) W().dispbar->Press(key);
            Open();
            c.prepare();
            Idle();
        };
        // The click alone at a room (none: the system's), the preparing
        // presses with room for them.
        const auto deliverAt = [&](std::optional<uint64_t> room, std::optional<size_t> failing, bool clean = false) {
            std::optional<ScopedAvailableMemory> given;
            if (room) given.emplace(*room);
            return clean ? CleanRun(click) : Deliver(click, failing);
        };
        // Its need, as the count finds it with no room at all once the view
        // has drawn what the click shows (the driver's programs for it are
        // made once in the view's context, CXXX::ProgramNeed).
        prepare();
        deliverAt(std::nullopt, std::nullopt);
        prepare();
        deliverAt(0, std::nullopt);
        const uint64_t need = h.controller->LastSceneNeed();
        for (const std::optional<uint64_t> room : {std::optional<uint64_t>(), std::optional<uint64_t>(need)}) {
            // The system's room is counted by the one path every button
            // takes (AvailableMemory); one button of each toolbar walks it.
            if (!room && std::string_view(c.key) != "texture" && std::string_view(c.key) != "subtexture") continue;
            SCOPED_TRACE(std::string(c.key) + (room ? ", the room counted" : ", the system's room"));
            prepare();
            deliverAt(room, std::nullopt);  // what the toolkit does once
            prepare();
            const ViewModes before = ViewModes::Of(S());
            const std::vector<bool> buttonsBefore = buttons();
            const Delivered clean = deliverAt(room, std::nullopt, true);
            const ViewModes after = ViewModes::Of(S());
            const std::vector<bool> buttonsAfter = buttons();
            ASSERT_FALSE(after == before) << "the click changes no mode";
            ASSERT_TRUE(clean.told.empty());
            // A run with the allocation after `failing` more failing: whether
            // it left the modes changed. One that failed after the change at
            // the room counted is shown again in that room, whose count a
            // scene built afresh after the failure may exceed: its view is
            // not read.
            size_t runs = 0, met = 0, kept = 0;
            const auto runAt = [&](size_t failing) {
                prepare();
                const Delivered ran = deliverAt(room, failing);
                ++runs;
                met += ran.met;
                const std::string run = "allocation " + std::to_string(failing) + " of " +
                                        std::to_string(clean.allocations) + (ran.met ? "" : " (not met)");
                const ViewModes now = ViewModes::Of(S());
                if (now == before) {
                    ++kept;
                    EXPECT_EQ(buttons(), buttonsBefore) << run << ": the buttons do not show the modes kept";
                } else if (now == after) {
                    EXPECT_EQ(buttons(), buttonsAfter) << run << ": the buttons do not show the modes changed";
                } else {
                    ADD_FAILURE() << run << ": the modes are neither those before nor after";
                }
                EXPECT_EQ(ran.told.size(), ran.met ? 1u : 0u) << run;
                if (!room || now == before)
                    for (const std::string& line : Disagreements()) ADD_FAILURE() << run << ": " << line;
                return !ran.met || !(now == before);
            };
            // Through the count, then points spread over the rest of the
            // click.
            const size_t past = RunsThroughTheCount(runAt);
            std::vector<size_t> rest;
            for (size_t k : clean.programAllocations)
                if (k > past) rest.push_back(k);
            const size_t spread = std::min<size_t>(8, rest.size());
            for (size_t i = 0; i < spread && !HasFailure(); ++i) runAt(rest[i * rest.size() / spread]);
            EXPECT_GT(kept, 0u) << "no run met the failure before the modes changed";
            std::printf("[ runs     ] %s%s: %zu allocations, %zu runs, %zu met, %zu kept the modes\n", c.key,
                        room ? " (counted)" : "", clean.allocations, runs, met, kept);
        }
        if (HasFailure()) break;
    }
}

// Selections and a pick with the allocation failing anywhere, the toolkit's
// own handling of the click included: whatever the toolkit left half done
// (a list showing a click whose handler never ran), every list, panel and
// the view show the model's selection afterwards, and a Delete Mesh after
// a Ctrl-click that ran out removes what the mesh list shows selected.
class ToolkitRunsOutTest : public FailedAllocationTest {
protected:
    static constexpr size_t kPoints = 120;

    // Mesh rows 0 and 2 (HULL and FIN) selected.
    void HullAndFin() {
        Geometry("mesh", 0);
        guitest::ClickRow(*G().meshlist, 2, Qt::ControlModifier);
    }
    Command Selection(std::function<void()> prepare, ui::ListBox& list, int row, Qt::KeyboardModifiers mods) {
        Command command{std::move(prepare), [&list, row, mods] {
                            PostClickAt(list.viewport(), guitest::RowPoint(list, row), mods);
                        }};
        command.marks = false;
        return command;
    }
};

TEST_F(ToolkitRunsOutTest, SelectionsShowTheModelsSelectionAfterwards) {
    const auto face = [this] { Geometry("face", 0); };
    const auto vertex = [this] {
        Geometry("face", 0);
        W().dispbar->Press("vertex");
        guitest::ClickRow(*G().Xvertexlist, 0);
    };
    Command pick{[this] { Geometry("mesh", 0); }, [this] { PostClickAt(&h.View(), h.Project({1, 7, 0})); }};
    pick.marks = false;
    const struct {
        const char* what;
        Command command;
    } cases[] = {
        {"Ctrl-click in meshlist", Selection([this] { HullAndFin(); }, *G().meshlist, 2, Qt::ControlModifier)},
        {"Shift-click in meshlist", Selection([this] { Geometry("mesh", 0); }, *G().meshlist, 2, Qt::ShiftModifier)},
        {"Ctrl-click in facelist", Selection(face, *G().facelist, 1, Qt::ControlModifier)},
        {"Shift-click in facelist", Selection(face, *G().facelist, 1, Qt::ShiftModifier)},
        {"Ctrl-click in a vertex list", Selection(vertex, *G().Yvertexlist, 2, Qt::ControlModifier)},
        {"Shift-click in a vertex list", Selection(vertex, *G().Yvertexlist, 2, Qt::ShiftModifier)},
        {"a pick in the view", pick},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectWholeWhereverMemoryRunsOut(c.command, kPoints, Heap::OneFailure, testalloc::Reach::ProgramOrToolkitCode);
    }
}

TEST_F(ToolkitRunsOutTest, ADeleteAfterACtrlClickThatRanOutRemovesWhatTheListShows) {
    const Command ctrlClick = Selection([this] { HullAndFin(); }, *G().meshlist, 2, Qt::ControlModifier);
    const auto clickDelete = [this] { PostClick(G().meshdeletebut); };
    RunOnce(ctrlClick, std::nullopt);
    Open();
    ctrlClick.prepare();
    Idle();
    const Delivered clean = CleanRun(ctrlClick.post, testalloc::Reach::ProgramOrToolkitCode);
    size_t met = 0;
    for (size_t k : PointsOf(clean, kPoints)) {
        const Delivered ran = RunOnce(ctrlClick, k, Heap::OneFailure, testalloc::Reach::ProgramOrToolkitCode);
        met += ran.met;
        std::vector<std::string> kept;
        for (int row = 0; row < G().meshlist->ListCount(); ++row)
            if (!G().meshlist->Selected(row)) kept.push_back(guitest::Rows(*G().meshlist)[static_cast<size_t>(row)]);
        ASSERT_LT(kept.size(), 3u) << "allocation " << k << ": no mesh is shown selected";
        Deliver(clickDelete, std::nullopt);
        EXPECT_EQ(S().MeshNames, kept) << "allocation " << k << (ran.met ? "" : " (not met)");
        if (HasFailure()) break;
    }
    EXPECT_GT(met, clean.programAllocations.size() / 2);
}

// The XvT export with an allocation failing anywhere, the toolkit's
// showing of the Processing window and its repaints included: the file is
// written whole or the old one stays, the Processing window is down, the
// main window paints, every window shows the model, and the one message
// says whether the file was written.
TEST_F(FailedAllocationTest, AnOptExportWhereverMemoryRunsOut) {
    const std::string path = OptFilePath(S(), OptGame::XvT);
    const std::vector<uint8_t> old{'o', 'l', 'd'};
    const auto exportXvt = [this] { PostTrigger(W().Item("optxvtcreatemenu")); };
    const auto prepare = [&] {
        Open();
        Geometry("mesh", 0);
        ASSERT_EQ(WriteFileAtomically(project, fs::path(path).filename().string(), old), "");
        Idle();
    };
    prepare();
    Deliver(exportXvt, std::nullopt);
    prepare();
    const Delivered clean = CleanRun(exportXvt, testalloc::Reach::ProgramOrToolkitCode);
    ASSERT_TRUE(clean.told.empty());
    const std::vector<uint8_t> written = ReadFileBytes(path).value_or(std::vector<uint8_t>{});
    ASSERT_GT(written.size(), old.size());
    size_t met = 0, writtenRuns = 0;
    for (size_t k : PointsOf(clean, 300)) {
        prepare();
        const Delivered ran = Deliver(exportXvt, k, Heap::OneFailure, testalloc::Reach::ProgramOrToolkitCode);
        met += ran.met;
        const std::string run = "allocation " + std::to_string(k) + (ran.met ? "" : " (not met)");
        const std::vector<uint8_t> file = ReadFileBytes(path).value_or(std::vector<uint8_t>{});
        const bool whole = file == written;
        writtenRuns += whole;
        EXPECT_TRUE(whole || file == old) << run << ": the file is neither the old one nor the one written whole";
        EXPECT_EQ(ran.told.size(), ran.met ? 1u : 0u) << run;
        if (ran.told.size() == 1) {
            const std::string& told = ran.told.front();
            if (whole)
                EXPECT_EQ(told, ui::kWantOfMemoryAfterChangeMessage) << run;
            else
                EXPECT_TRUE(told == ui::kWantOfMemoryMessage || told.ends_with("The OPT file was not written."))
                    << run << ": " << told;
        }
        for (const std::string& line : Disagreements()) ADD_FAILURE() << run << ": " << line;
        if (HasFailure()) break;
    }
    EXPECT_GT(met, 0u);
    EXPECT_GT(writtenRuns, 0u);
}

// Answers as the scripted ones do, and notes whether a message box was
// opened while a widget was inside its paint; a box runs the event loop
// while it is up, which paints what waits for a paint.
class BoxesDuringPaints : public ui::ScriptedDialogs {
public:
    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override {
        for (QWidget* widget : QApplication::allWidgets())
            if (widget->testAttribute(Qt::WA_WState_InPaintEvent)) insidePaint = true;
        const int answer = ScriptedDialogs::MsgBox(prompt, buttons, title);
        QApplication::processEvents();
        return answer;
    }
    bool insidePaint = false;
};

// A widget's paint that runs out of memory the first `failing` times it is
// delivered, as its drawing would; counts the paints delivered after those.
class PaintWithoutMemory : public QObject {
public:
    explicit PaintWithoutMemory(int failing) : failing_(failing) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        if (failing_ > 0) {
            --failing_;
            throw std::bad_alloc();
        }
        ++painted;
        return false;
    }
    int painted = 0;

private:
    int failing_;
};

// A want of memory inside a paint of a tool window's control, of a list and
// of the view (its scene built for the frame, as the transformation window
// has it, at every allocation of the repaint): no message box inside the
// paint, nothing the toolkit warns of, the user told once after it, and the
// next paint draws.
TEST_F(FailedAllocationTest, AWantOfMemoryInsideAPaintIsToldOnceAfterItAndTheNextPaintDraws) {
    BoxesDuringPaints dialogs;
    ui::SetDialogs(&dialogs);
    W().propbar->Press("geometry");
    W().dispbar->Press("mesh");
    guitest::ClickRow(*G().meshlist, 0);
    Idle();
    for (QWidget* widget : {static_cast<QWidget*>(G().Xmeshtext), static_cast<QWidget*>(G().meshlist->viewport())}) {
        SCOPED_TRACE(widget->objectName().toStdString());
        PaintWithoutMemory paint(1);
        widget->installEventFilter(&paint);
        dialogs.ClearHistory();
        dialogs.insidePaint = false;
        warnings.Clear();
        widget->update();
        Idle();
        EXPECT_FALSE(dialogs.insidePaint);
        // The last command, the click on the mesh row, was carried out.
        EXPECT_EQ(dialogs.MsgBoxPrompts(), std::vector<std::string>{ui::kWantOfMemoryAfterChangeMessage});
        EXPECT_EQ(warnings.Count(), 0) << warnings.Text();
        dialogs.ClearHistory();
        const int painted = paint.painted;
        widget->update();
        Idle();
        EXPECT_GT(paint.painted, painted);
        EXPECT_TRUE(dialogs.MsgBoxPrompts().empty());
        widget->removeEventFilter(&paint);
    }

    // The view, its scene built in every paint.
    W().propbar->Press("rotation");
    Idle();
    ViewControl& view = h.View();
    h.controller->CreateCall();
    const QImage drawn = h.Grab();
    size_t allocations = 0;
    {
        testalloc::ResetCount();
        view.update();
        Idle();
        allocations = testalloc::AllocationCount();
    }
    ASSERT_GT(allocations, 10u);
    int met = 0;
    for (size_t k = 0; k < allocations; ++k) {
        dialogs.ClearHistory();
        dialogs.insidePaint = false;
        warnings.Clear();
        view.update();
        bool failed = false;
        {
            testalloc::ScopedFailure failure(k, false, testalloc::Reach::ProgramCode);
            Idle();
            failed = testalloc::FailureMet();
        }
        Idle();
        met += failed;
        const std::string run = "allocation " + std::to_string(k) + (failed ? "" : " (not met)");
        EXPECT_FALSE(dialogs.insidePaint) << run;
        EXPECT_EQ(dialogs.MsgBoxPrompts().size(), failed ? 1u : 0u) << run;
        EXPECT_EQ(warnings.Count(), 0) << run << ": " << warnings.Text();
        EXPECT_LE(PixelsApart(h.Grab(), drawn), kPixelsApart) << run << ": the next paint does not draw the scene";
        if (HasFailure()) break;
    }
    EXPECT_GT(met, 0);
    ui::SetDialogs(&Dialogs());
}

}  // namespace
}  // namespace mirvak::failruns

namespace mirvak::failruns {
namespace {

// Add EG and Add HP, each with its window in front, with an allocation
// failing at each point of their run, the runs one after another in one
// process from what the run before left (the project is not opened anew),
// twice over: after each the view shows what a build of the model draws,
// and so it does once the command has run again without a failure; after
// each round, what a build from no kept list draws (the view's lists
// dropped).
TEST_F(FailedAllocationTest, AddingItemsFailingRunAfterRunLeavesTheViewAsABuildOfTheModel) {
    const struct {
        const char* window;
        ui::CommandButton* add;
    } cases[] = {{"engine glow", W().engineglowWindow->egaddbut}, {"hardpoint", W().hardpointWindow->hpaddbut}};
    // The view's frame against the frame of a build of the model now.
    const auto apart = [this](bool dropped) {
        const QImage frame = h.Grab();
        if (dropped) h.controller->DropSceneLists();
        h.controller->CreateCall();
        return PixelsApart(frame, h.Grab());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        Open();
        Geometry("mesh", 2);
        W().propbar->Press(c.window);
        Idle();
        const auto post = [&c] { PostClick(c.add); };
        const Delivered clean = CleanRun(post);
        for (int round = 1; round <= 2; ++round) {
            for (size_t k : PointsOf(clean, 20)) {
                const Delivered ran = Deliver(post, k);
                const std::string run = "round " + std::to_string(round) + ", the run failing allocation " +
                                        std::to_string(k) + (ran.met ? "" : " (not met)");
                EXPECT_LE(apart(false), kPixelsApart) << run;
                Deliver(post, std::nullopt);
                EXPECT_LE(apart(false), kPixelsApart) << run << ", then run again";
                if (HasFailure()) return;
            }
            EXPECT_LE(apart(true), kPixelsApart) << "round " << round;
        }
    }
}

// Add EG with its window in front, from the project opened anew, with an
// allocation failing: at the first the program meets (reading the meshes
// selected, before any change) again and again, and at points spread over
// those the program or the toolkit meets (the glow's room, the list filled
// again, list 3 and its pieces compiled, the paints). After the run, and
// after the clean run that follows one that changed nothing, the view shows
// what a build from no kept list draws (a kept list or piece left from
// before the failure, a selection half shown, the overlay not compiled
// again, would show here where a build from the kept lists plays them as
// well). Each comparison drops the view's lists, so the two are made in
// runs of their own.
TEST_F(FailedAllocationTest, AddEGWhereverMemoryRunsOutLeavesTheViewAsABuildFromNoKeptList) {
    const Command add{[this] {
                          Geometry("mesh", 2);
                          W().propbar->Press("engine glow");
                      },
                      [this] { PostClick(W().engineglowWindow->egaddbut); }};
    // The view's frame against the frame of a build of the model from no
    // kept list.
    const auto apart = [this] {
        const QImage frame = h.Grab();
        h.controller->DropSceneLists();
        h.controller->CreateCall();
        return PixelsApart(frame, h.Grab());
    };
    const struct {
        const char* what;
        testalloc::Reach reach;
        size_t points;
        int times;
    } cases[] = {
        {"the first allocation the program meets", testalloc::Reach::ProgramCode, 1, 6},
        {"wherever the program or the toolkit meets it", testalloc::Reach::ProgramOrToolkitCode, 40, 1},
    };
    RunOnce(add, std::nullopt);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        add.prepare();
        Idle();
        const model_snapshot::ModelSnapshot before = Model();
        const Delivered clean = CleanRun(add.post, c.reach);
        const model_snapshot::ModelSnapshot after = Model();
        ASSERT_NE(before, after);
        for (size_t k : PointsOf(clean, c.points))
            for (int time = 1; time <= c.times; ++time) {
                const Delivered ran = RunOnce(add, k, Heap::OneFailure, c.reach);
                const std::string run =
                    "allocation " + std::to_string(k) + (ran.met ? "" : " (not met)") + ", run " + std::to_string(time);
                const bool changed = Model() != before;
                if (c.points == 1) {
                    EXPECT_TRUE(ran.met) << run;
                    EXPECT_FALSE(changed) << run << ": the failure came after the change";
                }
                EXPECT_LE(apart(), kPixelsApart) << run;
                // The same run again, the command then run without a
                // failure (where the toolkit's failure lands may move
                // between runs: a run that made the change is not followed).
                if (!changed) RunOnce(add, k, Heap::OneFailure, c.reach);
                if (!changed && Model() == before) {
                    Deliver(add.post, std::nullopt);
                    ASSERT_EQ(Model(), after) << run << ", then run again";
                    EXPECT_LE(apart(), kPixelsApart) << run << ", then run again";
                }
                if (HasFailure()) return;
            }
    }
}

}  // namespace
}  // namespace mirvak::failruns
