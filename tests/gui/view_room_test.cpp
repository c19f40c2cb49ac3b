// Every change of what the view shows that builds the scene again asks for
// the room of that build first (CXXX::RoomForScene): the render mode, level,
// LOD and normals buttons, a zoom across a LOD distance, selections in the
// lists and picks in the view (with the rows their refreshers write), the
// Options menu's colours and drawing options, the mesh panel's Visible box
// and LOD distance, the texture panel's buttons, the flight-group slot and
// a texture's preview. Short of room each is refused with one warning, and
// the modes, the options and options.dat, the buttons, the selection, every
// list's selection and current row, the lists' rows, the boxes, the camera,
// the model and the view's picture are as they were; the next edit changes
// what the boxes show; with room for it, it runs.
#include <sys/resource.h>

#include <QAbstractButton>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "app/gui/current_items.h"
#include "app/gui/tool_window.h"
#include "app/gui/toolbars.h"
#include "app/options_file.h"
#include "core/file_test_util.h"
#include "failed_allocation_runs.h"
#include "geometry/lod_switch.h"
#include "geometry/transform.h"
#include "hardpoint/gui/frmengineglow.h"
#include "model/value_text.h"
#include "model/view_lists.h"
#include "model_generator.h"
#include "panels/panel_rows.h"
#include "project/gui/project_commands.h"
#include "project/project_file.h"
#include "shown_state.h"
#include "support/allocation_failure.h"
#include "texture/gui/frmtexture.h"
#include "ui/dialogs.h"
#include "ui/picture_box.h"
#include "ui/text_box.h"
#include "util/file_io.h"
#include "util/memory_room.h"
#include "view/gui/cxxx.h"
#include "view/scene_need.h"

namespace mirvak::failruns {
namespace {

class ViewRoomTest : public FailedAllocationRuns {
protected:
    // The geometry window in front at a level, as wire at the high LOD with
    // the normals shown, with mesh row `mesh` clicked at the mesh level
    // first, face row 0 clicked at the face level.
    void AtLevel(const char* level, int mesh = 0) {
        W().propbar->Press("geometry");
        for (const char* key : {"wireframe", "high level", "norm", "mesh"}) W().dispbar->Press(key);
        guitest::ClickRow(*G().meshlist, mesh);
        if (std::string(level) == "mesh") return;
        W().dispbar->Press(level);
        guitest::ClickRow(*G().facelist, 0);
    }
    // The project opened anew as wire at the high LOD with the normals shown
    // (open keeps the modes before it), the options the built-in ones in
    // effect and in options.dat, then prepared: each start of a change keeps
    // the same lists.
    void StartWith(const std::function<void()>& prepare) {
        for (const char* key : {"wireframe", "high level", "norm"}) W().dispbar->Press(key);
        W().PutOptionsInEffect(DefaultOptions());
        ASSERT_EQ(WriteOptions(start, DefaultOptions()), "");
        Open();
        prepare();
        Idle();
    }
    // A display toolbar button clicked as the user clicks it.
    void ClickButton(const char* key) {
        guitest::Click(W().dispbar->ButtonWidget(W().dispbar->IndexOf(key)));
        Idle();
    }

    // A generated model of `faces` faces in ten textures of 64 x 64 written
    // as the project big.kvz of a new folder `name` of the start folder
    // (once); its path.
    std::string Generated(const std::string& name, int32_t faces) {
        const std::string folder = start + "/" + name;
        const std::string path = folder + "/big.kvz";
        if (fs::exists(path)) return path;
        State generated;
        if (!GenerateProject(generated, {.faceCount = faces, .textureCount = 10, .textureSize = 64},
                             {.folder = folder, .startValues = true, .projectFile = "big.kvz"})
                 .empty())
            return {};
        return path;
    }
    // The project at path opened as wire at the high LOD with the normals
    // shown, the geometry window in front, every mesh selected (meshlist's
    // rows and the model's flags) and mesh row 0 current.
    void OpenEveryMeshSelected(const std::string& path) {
        for (const char* key : {"wireframe", "high level", "norm"}) W().dispbar->Press(key);
        Dialogs().QueueOpenFile(guitest::Choice(path));
        W().RunCommand("kvzopenmenu");
        Idle();
        W().propbar->Press("geometry");
        for (int32_t m = 0; m < S().MeshCount(); ++m) {
            S().Meshes[static_cast<size_t>(m)].LODs[0].Selected = kTrue;
            G().meshlist->SetSelected(m, true);
        }
        guitest::ClickRow(*G().meshlist, 0, Qt::ControlModifier);
        guitest::ClickRow(*G().meshlist, 0, Qt::ControlModifier);
    }

    // The unsaved edit of a generated model of 20,000 faces, every mesh
    // selected, then the Face and Texture buttons under a limit of the
    // address space 16 MB above what the process holds, then a save with
    // the limit gone: ends telling the messages, the modes and whether the
    // file holds the edited model whole.
    void EditUnderALimit() {
        const std::string path = Generated("big", 20000);
        if (path.empty()) file_test::ExitTelling("no model");
        const std::string folder = fs::path(path).parent_path().string();
        OpenEveryMeshSelected(path);
        W().RunCommand("facenormalmenu");  // the unsaved edit
        Idle();
        if (S().ModelChanged != kUnsavedChanges) file_test::ExitTelling("no edit");
        std::string whole;
        if (!FormatProjectFile(S(), whole).empty()) file_test::ExitTelling("not formatted");
        const std::string expected = file_test::SizeAndHash(whole);
        whole = std::string();
        Dialogs().ClearHistory();

        // The room: the reserve beyond the process's size (what its heap
        // holds free within that size is no room under the limit).
        const uint64_t size = file_test::MemoryPages(0) * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
        const rlimit capped{size + kMemoryReserve, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_AS, &capped) != 0) file_test::ExitTelling("no limit");
        ClickButton("face");
        ClickButton("texture");
        const rlimit freed{RLIM_INFINITY, RLIM_INFINITY};
        ::setrlimit(RLIMIT_AS, &freed);
        const std::vector<std::string> told = Dialogs().MsgBoxPrompts();

        savekvzmenu_Click(W());
        const std::string written = file_test::SizeAndHashOfFile(folder + "/big.kvz");
        std::string said;
        for (const std::string& prompt : told) said += prompt + "\n";
        file_test::ExitTelling(said + (S().SelectionLevel == kMeshLevel ? "mesh level, " : "another level, ") +
                               (S().RenderMode == kWireRender ? "wire, " : "textured, ") +
                               (written == expected ? "saved whole" : "saved " + written + ", not " + expected));
    }

    // Two engine glows added to the hull, cones to draw (a glow of no width
    // draws none), the first selected; the engine glow window in front or,
    // with glowsBehind, the geometry window.
    void TwoGlows(bool glowsBehind) {
        frmengineglow& eg = *W().engineglowWindow;
        AtLevel("mesh");
        W().propbar->Press("engine glow");
        guitest::Click(eg.egaddbut);
        guitest::Click(eg.egaddbut);
        for (EngineGlow& glow : S().Meshes[0].EngineGlows) {
            glow.Width = glow.Height = 2;
            glow.Length = 3;
        }
        guitest::ClickRow(*eg.engineglowlist, 0);
        if (glowsBehind) W().propbar->Press("geometry");
    }

    // What a refused change leaves as it was (shown_state.h).
    using Seen = shown::Seen;
    Seen Look() { return shown::Look(W(), start, h.Grab()); }
};

// Each change at a room a byte short of what it counts it needs, and at
// exactly that room, from the same start; what the program's own code then
// takes of the heap (the rows the refreshers write among it) keeps within
// that need.
TEST_F(ViewRoomTest, EachChangeOfWhatTheViewShowsIsRefusedShortOfItsRoom) {
    const auto faceLevel = [this] { AtLevel("face"); };
    const auto textured = [this] {
        AtLevel("face");
        W().dispbar->Press("texture");
    };
    const auto lowLevel = [this] {
        AtLevel("face");
        W().dispbar->Press("low level");
        Idle();
    };
    // The hull's LOD distance just nearer than the view is: Shift+Up in the
    // pan mode brings the hull in.
    const auto beforeTheHull = [this] {
        AtLevel("face");
        W().renderWindow->cameraop[1]->SetValue(true);
        S().Meshes[0].LODs[0].LODDistance = static_cast<float>(ViewDistance(S().ViewHalfExtent * 0.95));
        ShowCurrentItem(W(), ItemList::Mesh);
        h.controller->CreateCall();
        Idle();
    };
    // A generated model of 4,000 faces, every mesh selected at the face
    // level: Shift+End in facelist lists every corner in the vertex lists.
    const std::string many = Generated("many", 4000);
    ASSERT_FALSE(many.empty());
    const auto everyMesh = [this, many] {
        OpenEveryMeshSelected(many);
        W().dispbar->Press("face");
        guitest::ClickRow(*G().facelist, 0);
    };
    const auto press = [this](const char* key) { return [this, key] { ClickButton(key); }; };
    const auto shiftEnd = [this] {
        guitest::Key(G().facelist, Qt::Key_End, Qt::ShiftModifier);
        Idle();
    };
    // Every face of every mesh selected at the high LOD, the low shown: the
    // High Level button's refreshers list every corner again.
    const auto everyFaceAtHigh = [this, everyMesh, shiftEnd] {
        everyMesh();
        shiftEnd();
        ClickButton("low level");
    };
    // An item of the Options menu clicked.
    const auto option = [this](QAction* frmmirvak::*item) {
        return [this, item] {
            (W().*item)->trigger();
            Idle();
        };
    };
    const auto colour = [this] {
        Dialogs().QueueColor(ui::RGB(10, 20, 200));
        W().ColorItems[PrimarySelectWireColor]->trigger();
        Idle();
    };
    const auto frontFaces = [&] {
        faceLevel();
        W().frontdrawingmenu->trigger();
    };
    // The hull hidden at the mesh level: its Visible box shows it again.
    const auto hullHidden = [this] {
        AtLevel("mesh");
        guitest::Click(G().meshvisiblecheck);
    };
    const auto texturePanel = [this] {
        AtLevel("face");
        W().dispbar->Press("texture");
        W().propbar->Press("subtexture");
    };
    // The transparency page in front, texture mode, the hull's texture (with
    // a colour entry) chosen.
    const auto transparencyPage = [this] {
        AtLevel("face");
        W().dispbar->Press("texture");
        W().propbar->Press("texture");
        W().propbar->Press("subtransparency");
        guitest::ClickRow(*W().textureWindow->trans.texturelist, 0);
    };
    const auto click = [this](QWidget* control) {
        return [this, control] {
            guitest::Click(control);
            Idle();
        };
    };
    const auto twoGlows = [this](bool glowsBehind) { return [this, glowsBehind] { TwoGlows(glowsBehind); }; };
    // The corners of face row 0 listed at the vertex level, the first one
    // selected.
    const auto vertexLevel = [this] {
        AtLevel("face");
        W().dispbar->Press("vertex");
        guitest::ClickRow(*G().Xvertexlist, 0);
    };
    const auto texturedVertexLevel = [this, vertexLevel] {
        vertexLevel();
        W().dispbar->Press("texture");
    };
    // The wing selected beside the hull at the face level, its faces not.
    const auto wingToo = [this] {
        AtLevel("face");
        guitest::ClickRow(*G().meshlist, 1, Qt::ControlModifier);
        guitest::ClickRow(*G().facelist, 0);
    };
    const auto pageUp = [this](ui::TextBox* box) {
        return [this, box] {
            guitest::Key(box, Qt::Key_PageUp);
            Idle();
        };
    };
    const auto typed = [this](ui::TextBox* box, const char* text) {
        return [this, box, text] {
            guitest::Focus(box);
            box->SetText(text);
            guitest::Key(box, Qt::Key_Return);
            Idle();
        };
    };
    // The texture panel in texture mode with a bitmap of the folder that no
    // texture holds highlighted (its preview a command of its own), given
    // to the hull's face by a double click.
    const auto spareRow = [this] {
        const std::vector<std::string> rows = guitest::Rows(*G().texturelist);
        return static_cast<int>(std::find(rows.begin(), rows.end(), "spare.bmp") - rows.begin());
    };
    const auto spareHighlighted = [this, texturePanel, spareRow] {
        texturePanel();
        guitest::ClickRow(*G().texturelist, spareRow());
    };
    const auto assigned = [this, spareRow] {
        guitest::DoubleClickRow(*G().texturelist, spareRow());
        Idle();
    };
    constexpr const char* kView = "The view was not changed";
    constexpr const char* kNothing = "Nothing was changed";
    constexpr const char* kOption = "The option was not changed, and options.dat was not written";
    const struct {
        const char* what;
        std::function<void()> prepare;
        std::function<void()> change;
        const char* title;
        const char* refused;  // the warning's words before the need
    } cases[] = {
        {"Texture", faceLevel, press("texture"), "Texture", kView},
        {"Wireframe", textured, press("wireframe"), "Wireframe", kView},
        {"Face", [this] { AtLevel("mesh"); }, press("face"), "Face", kView},
        {"Vertex", faceLevel, press("vertex"), "Vertex", kView},
        {"Mesh", faceLevel, press("mesh"), "Mesh", kView},
        {"Low Level", faceLevel, press("low level"), "Low Level", kView},
        {"High Level", lowLevel, press("high level"), "High Level", kView},
        {"Hide Normals", faceLevel, press("no norm"), "Hide Normals", kView},
        {"a zoom across the hull's LOD distance", beforeTheHull,
         [this] {
             W().renderWindow->KeyDown(ui::vbKeyUp, 1);
             Idle();
         },
         "Zoom", kView},
        {"Shift+End in facelist", faceLevel, shiftEnd, "Selection", kView},
        {"a Ctrl-click in meshlist", faceLevel,
         [this] {
             guitest::ClickRow(*G().meshlist, 1, Qt::ControlModifier);
             Idle();
         },
         "Selection", kView},
        {"a pick in the view", faceLevel,
         [this] {
             guitest::ClickAt(&h.View(), h.Project({2.5f, 0.5f, 0}));
             Idle();
         },
         "Selection", kView},
        {"Shift+End in facelist over the faces of every mesh of 4,000", everyMesh, shiftEnd, "Selection", kView},
        {"High Level with every face of 4,000 selected there", everyFaceAtHigh, press("high level"), "High Level",
         kView},
        // The selection colours are in the keys of every list the face
        // level draws; the drawing options in list 3 alone.
        {"a selection colour", faceLevel, colour, "Options", kOption},
        {"Front Faces", faceLevel, option(&frmmirvak::frontdrawingmenu), "Options", kOption},
        {"All Faces", frontFaces, option(&frmmirvak::alldrawingmenu), "Options", kOption},
        {"Antialiasing", textured, option(&frmmirvak::aaonmenu), "Options", kOption},
        {"the Visible box showing the hull", hullHidden, click(G().meshvisiblecheck), "Visible", kView},
        {"the LOD distance box putting the hull beyond it", [this] { AtLevel("mesh"); },
         [this] {
             guitest::Focus(G().meshloddisttext);
             G().meshloddisttext->SetText("0");
             guitest::Key(G().meshloddisttext, Qt::Key_Return);
             Idle();
         },
         "cloaking distance (km)", kView},
        {"Sub Texture at the face level", faceLevel,
         [this] {
             guitest::Click(W().propbar->ButtonWidget(W().propbar->IndexOf("subtexture")));
             Idle();
         },
         "Texture", kView},
        {"the Yellow slot", texturePanel, click(G().yellowfgsel), "Yellow", kView},
        {"a colour entry chosen, previewed", transparencyPage,
         [this] {
             guitest::ClickRow(*W().textureWindow->trans.colours[0], 0);
             Idle();
         },
         "Transparency", kView},
        // The engine glows' cones are list 3's own drawing, counted where
        // they come into the view.
        {"the engine glow window to the front", twoGlows(true),
         [this] {
             guitest::Click(W().propbar->ButtonWidget(W().propbar->IndexOf("engine glow")));
             Idle();
         },
         "Engine Glow", kView},
        // A box's move, turn or scale draws the lists of the meshes it moves
        // anew, counted before anything moves.
        {"PageUp in the mesh X box", [this] { AtLevel("mesh"); }, pageUp(G().Xmeshtext), "mesh position X", kNothing},
        {"PageUp in the face Y box", faceLevel, pageUp(G().Yfacetext), "face position Y", kNothing},
        {"PageUp in the vertex Z box", vertexLevel, pageUp(G().Zvertextext), "vertex position Z", kNothing},
        {"a turn typed in the mesh Z rotation box", [this] { AtLevel("mesh"); }, typed(G().Zmeshangletext, "90"),
         "mesh rotation Z (\u00B0)", kNothing},
        {"a scale typed in the face X scale box", textured, typed(G().Xfacesizetext, "50"), "face scale X (%)",
         kNothing},
        // The corners of two meshes at the face level, the face moved far:
        // the model grows, and the marks of the wing, whose normal lines
        // are as long as the model is large, are drawn anew too.
        {"a face moved far with the wing's marks shown", wingToo, typed(G().Xfacetext, "500"), "face position X",
         kNothing},
        // Texture coordinates: the vertex lists' rows, and in texture mode
        // the lists of the meshes whose corners they move.
        {"a U typed at the vertex level in texture mode", texturedVertexLevel, typed(G().Ucoordtext, "0.3125"),
         "Mirvak", kNothing},
        {"PageUp in the V box as wire", vertexLevel, pageUp(G().Vcoordtext), "Mirvak", kNothing},
        {"the horizontal flip in texture mode", texturePanel, click(G().texhflipbut), "Mirvak", kNothing},
        {"the Top/Bottom stitch in texture mode", texturePanel, click(G().topstitchbut), "Mirvak", kNothing},
        // Its view textures and the lists of the faces that take it.
        {"a bitmap assigned by a double click", spareHighlighted, assigned, "Mirvak", kNothing},
        // With the window in front, a glow added counts the cones it draws
        // more; refused, it is taken away again.
        {"Add EG with the engine glow window in front", twoGlows(false), click(W().engineglowWindow->egaddbut),
         "Add EG", kView},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartWith(c.prepare);
        const Seen start = Look();
        Dialogs().ClearHistory();
        c.change();
        ASSERT_TRUE(Dialogs().MsgBoxPrompts().empty());
        const Seen changed = Look();
        // What it changes shows: in the state, the buttons or, for a setting
        // held in a control, the view's picture.
        ASSERT_FALSE(changed.SameShown(start) && changed.buttons == start.buttons &&
                     PixelsApart(changed.frame, start.frame) <= kPixelsApart)
            << "it changes nothing";
        // Its need, as it counts it when refused for want of any room.
        StartWith(c.prepare);
        uint64_t need = 0;
        {
            ScopedAvailableMemory none(0);
            c.change();
            need = h.controller->LastSceneNeed();
        }
        ASSERT_GT(need, 0u);

        StartWith(c.prepare);
        const Seen before = Look();
        Dialogs().ClearHistory();
        // What the lists, the buttons and the boxes show while the warning
        // is up.
        std::optional<Seen> warned;
        messageWatch = [&](const std::string&) {
            if (!warned) warned = Look();
        };
        {
            ScopedAvailableMemory shortOfIt(need - 1);
            c.change();
        }
        messageWatch = nullptr;
        EXPECT_EQ(h.controller->LastSceneNeed(), need);
        ASSERT_TRUE(warned);
        EXPECT_EQ(warned->selections, before.selections) << "while the warning is up";
        EXPECT_EQ(warned->currentRows, before.currentRows) << "while the warning is up";
        EXPECT_EQ(warned->buttons, before.buttons) << "while the warning is up";
        EXPECT_EQ(warned->boxes, before.boxes) << "while the warning is up";
        const Seen after = Look();
        EXPECT_TRUE(after.model == before.model) << "the model or its selection changed";
        EXPECT_TRUE(after.modes == before.modes) << "a mode, a colour or the zoom changed";
        EXPECT_TRUE(after.options == before.options) << "an option changed";
        EXPECT_EQ(after.optionsFile, before.optionsFile) << "options.dat was written";
        EXPECT_EQ(after.slot, before.slot);
        EXPECT_EQ(after.buttons, before.buttons);
        EXPECT_EQ(after.selections, before.selections);
        EXPECT_EQ(after.currentRows, before.currentRows);
        EXPECT_TRUE(after.rows == before.rows) << "a list's rows changed";
        EXPECT_EQ(after.boxes, before.boxes);
        EXPECT_LE(PixelsApart(after.frame, before.frame), kPixelsApart) << "the view shows another picture";
        // The colour dialog's question aside.
        std::vector<ui::ScriptedDialogs::Shown> shown = Dialogs().History();
        std::erase_if(shown, [](const ui::ScriptedDialogs::Shown& box) { return box.Kind == "ChooseColor"; });
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].Kind, "MsgBox");
        EXPECT_EQ(shown[0].Title, c.title);
        const std::string needMB = std::to_string((need + (uint64_t{1} << 20) - 1) >> 20);
        const std::string roomMB = std::to_string((need - 1) >> 20);
        EXPECT_EQ(shown[0].Prompt, std::string(c.refused) + ". It needs about " + needMB + " MB of memory, and " +
                                       roomMB + " MB are available.");
        for (const std::string& line : Disagreements()) ADD_FAILURE() << "refused: " << line;

        StartWith(c.prepare);
        Dialogs().ClearHistory();
        {
            ScopedAvailableMemory exactly(need);
            testalloc::ResetPeak();
            c.change();
        }
        const size_t taken = testalloc::PeakBytes();
        EXPECT_TRUE(Dialogs().MsgBoxPrompts().empty());
        const Seen ran = Look();
        EXPECT_TRUE(ran.SameShown(changed)) << "it did not run at its room";
        EXPECT_LE(taken, need) << "the program's own code took more of the heap than the change asked for";
        if (HasFailure()) break;
    }
}

// A move of every mesh (as wire, at the mesh level) compiles their lists
// anew in the memory their old lists let go of first, and the mesh panel
// writes the face list's rows again where it let the old ones go: its need
// is what the scene as it stands needs, with the other rows it writes, none
// of the lists, where the same meshes drawn anew otherwise (a texture
// assigned) count every list of theirs; given that room, the move is made.
// (A list drawn textured holds some of its own beside, counted:
// MovedListBytesTextured.)
TEST_F(ViewRoomTest, AMoveCountsTheListsOfTheMeshesItMovesAsLetGoOf) {
    const std::string many = Generated("many", 4000);
    ASSERT_FALSE(many.empty());
    OpenEveryMeshSelected(many);
    ClickButton("mesh");
    const uint64_t standing = h.controller->SceneNeed(ViewModes::Of(S()));
    std::vector<int32_t> every(static_cast<size_t>(S().MeshCount()));
    for (size_t m = 0; m < every.size(); ++m) every[m] = static_cast<int32_t>(m);
    const uint64_t whole = h.controller->SceneNeed(ViewModes::Of(S()), std::nullopt, every);
    EXPECT_EQ(h.controller->SceneNeed(ViewModes::Of(S()), std::nullopt, every, true), standing);
    ASSERT_GT(whole, standing) << "no list counted: the test tells nothing";

    const float x = S().Meshes[0].LODs[0].Faces[0].Vertices[0].Position.X;
    Dialogs().ClearHistory();
    uint64_t need = 0;
    {
        ScopedAvailableMemory none(0);
        guitest::Key(G().Xmeshtext, Qt::Key_PageUp);
        Idle();
        need = h.controller->LastSceneNeed();
    }
    ASSERT_EQ(Dialogs().MsgBoxPrompts().size(), 1u);
    EXPECT_EQ(S().Meshes[0].LODs[0].Faces[0].Vertices[0].Position.X, x) << "refused, it moved";
    EXPECT_GE(need, standing);
    EXPECT_LT(need, whole);
    // Nor does it count the face list's rows, which the mesh panel writes
    // again where it let the old ones go (some 0.14 MB): the heap its
    // refresh of the same rows takes is far less than they.
    const std::vector<ItemRefresh> meshPanel = {{ItemList::Mesh, CurrentOf(W(), ItemList::Mesh)}};
    const uint64_t faceRows = RowsWrittenBytes(S(), 0, meshPanel) - RowsWrittenBytes(S(), 0, meshPanel, true);
    ASSERT_GT(faceRows, uint64_t{100} << 10);
    EXPECT_EQ(need, standing + RowsWrittenBytes(S(), 0, meshPanel, true));
    testalloc::ResetPeak();
    ShowItem(W(), ItemList::Mesh, CurrentOf(W(), ItemList::Mesh));
    const size_t refreshed = testalloc::PeakBytes();
    EXPECT_LT(refreshed, faceRows / 4) << "the mesh panel's refresh of the same rows took " << refreshed << " bytes";

    Dialogs().ClearHistory();
    {
        ScopedAvailableMemory exactly(need);
        guitest::Key(G().Xmeshtext, Qt::Key_PageUp);
        Idle();
    }
    EXPECT_TRUE(Dialogs().MsgBoxPrompts().empty());
    EXPECT_NE(S().Meshes[0].LODs[0].Faces[0].Vertices[0].Position.X, x) << "given its room, it did not move";
}

// Drawn as wire, the faces draw no texture coordinates: the texture tools
// then draw nothing anew, and need the room of the vertex lists' rows they
// write anew alone. Short of it, each is refused with one warning, nothing
// changed; with it, each runs.
TEST_F(ViewRoomTest, TheTextureToolsAsWireNeedTheRoomOfTheirRows) {
    const struct {
        const char* what;
        QWidget* button;
    } cases[] = {{"Magnify", G().texzoominbut},
                 {"the vertical flip", G().texvflipbut},
                 {"the Top/Bottom stitch", G().topstitchbut}};
    const auto texturePanel = [this] {
        AtLevel("face");
        W().propbar->Press("subtexture");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartWith(texturePanel);
        const Seen before = Look();
        const auto mark = S().ModelChanged;
        Dialogs().ClearHistory();
        {
            ScopedAvailableMemory none(0);
            guitest::Click(c.button);
            Idle();
        }
        const uint64_t need = h.controller->LastSceneNeed();
        EXPECT_EQ(need, RowsWrittenBytes(S(), 0, {{ItemList::Face, CurrentOf(W(), ItemList::Face)}}));
        const std::vector<std::string> told = Dialogs().MsgBoxPrompts();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(Dialogs().History()[0].Title, "Mirvak");
        EXPECT_TRUE(told[0].starts_with("Nothing was changed. It needs about ")) << told[0];
        const Seen after = Look();
        EXPECT_TRUE(after.model == before.model) << "the model changed";
        EXPECT_TRUE(after.rows == before.rows) << "a list's rows changed";
        EXPECT_EQ(after.boxes, before.boxes);
        EXPECT_EQ(S().ModelChanged, mark);
        for (const std::string& line : Disagreements()) ADD_FAILURE() << "refused: " << line;

        StartWith(texturePanel);
        Dialogs().ClearHistory();
        {
            ScopedAvailableMemory exactly(need);
            guitest::Click(c.button);
            Idle();
        }
        EXPECT_TRUE(Dialogs().MsgBoxPrompts().empty());
        EXPECT_FALSE(Look().model == before.model) << "it did not run at its room";
    }
}

// A move that makes the model larger lengthens the normal lines, which the
// marks of every selected mesh draw: the marks of a mesh selected beside the
// one it moves are drawn anew with it, and counted in its need, beyond the
// lists of the mesh it moves and the rows it writes.
TEST_F(ViewRoomTest, AMoveCountsTheMarksItsNormalLinesRedrawInTheMeshesItDoesNotMove) {
    StartWith([this] {
        AtLevel("face");
        guitest::ClickRow(*G().meshlist, 1, Qt::ControlModifier);
        guitest::ClickRow(*G().facelist, 0);
    });
    ASSERT_EQ(S().Meshes[1].LODs[0].Selected, kTrue);
    ASSERT_EQ(MeshesOfTheSelection(S(), EditLevel::Face, 0), std::vector<int32_t>{0});
    const double length = S().NormalLength;
    // What the move counted of the hull's lists (drawn anew where the old
    // ones were) and the vertex lists' rows alone, and what the wing's marks
    // take compiled anew.
    const CurrentItem face = CurrentOf(W(), ItemList::Face);
    const uint64_t hullAndRows = h.controller->SceneNeed(ViewModes::Of(S()), std::nullopt, {0}, true) +
                                 RowsWrittenBytes(S(), 0, {{ItemList::Face, face}});
    SceneCounts wing;
    CountMarkList(wing, S().Meshes[1].LODs[0].Faces, true, false, true);
    const uint64_t wingMarks = SceneListBytes(wing);
    ASSERT_GT(wingMarks, 0u);
    const auto moveFar = [this] {
        guitest::Focus(G().Xfacetext);
        G().Xfacetext->SetText("500");
        guitest::Key(G().Xfacetext, Qt::Key_Return);
        Idle();
    };
    const Seen before = Look();
    Dialogs().ClearHistory();
    {
        ScopedAvailableMemory room(hullAndRows + wingMarks / 2);
        moveFar();
    }
    EXPECT_EQ(Dialogs().MsgBoxPrompts().size(), 1u);
    EXPECT_GE(h.controller->LastSceneNeed(), hullAndRows + wingMarks);
    EXPECT_TRUE(Look().model == before.model) << "the model changed";
    EXPECT_EQ(S().NormalLength, length);

    // Given room, it runs, and the normal lines follow the larger model.
    Dialogs().ClearHistory();
    moveFar();
    EXPECT_TRUE(Dialogs().MsgBoxPrompts().empty());
    EXPECT_GT(S().NormalLength, length);
}

// The engine glows' cones are counted whoever builds them: a value typed
// (list 3 compiled anew with the cones, and painted), a click on the window
// behind (one warning, its press acting no further); what brings no new
// picture (the window or its button again, a gesture that leaves the same
// glows selected) asks for nothing.
TEST_F(ViewRoomTest, TheEngineGlowsConesAreCountedWhoeverAsksAndWhatChangesNothingAsksNothing) {
    frmengineglow& eg = *W().engineglowWindow;
    const auto warnings = [this] { return Dialogs().MsgBoxPrompts(); };

    // The cones shown, a glow's width typed with no room: refused before
    // the change with one warning, the box showing the model's width; given
    // the room it named, it runs and the wider cone is drawn.
    StartWith([this] { TwoGlows(false); });
    const QImage before = h.Grab();
    ASSERT_GT(OverlayListBytes(S(), kEngineGlowTool), 0u);
    const float width = S().Meshes[0].EngineGlows[0].Width;
    ASSERT_NE(width, 20.0f);
    const auto typeWidth = [&] {
        guitest::Focus(eg.Widthegtext);
        eg.Widthegtext->SetText("20");
        guitest::Key(eg.Widthegtext, Qt::Key_Return);
        Idle();
    };
    Dialogs().ClearHistory();
    {
        ScopedAvailableMemory none(0);
        typeWidth();
    }
    EXPECT_EQ(S().Meshes[0].EngineGlows[0].Width, width);
    ASSERT_EQ(warnings().size(), 1u);
    EXPECT_NE(warnings().front().find("Nothing was changed. It needs about"), std::string::npos) << warnings().front();
    EXPECT_EQ(eg.Widthegtext->Text(), FormatValue(width));
    EXPECT_LE(PixelsApart(h.Grab(), before), kPixelsApart) << "the view shows another picture";
    const uint64_t named = h.controller->LastSceneNeed();
    EXPECT_GE(named, h.controller->GlowRedrawNeed());
    Dialogs().ClearHistory();
    {
        ScopedAvailableMemory room(named);
        typeWidth();
    }
    EXPECT_EQ(S().Meshes[0].EngineGlows[0].Width, 20.0f);
    EXPECT_TRUE(warnings().empty()) << warnings().front();
    EXPECT_GT(PixelsApart(h.Grab(), before), kPixelsApart) << "the wider cone is not drawn";
    // The width the glow holds typed again with no room: nothing to change,
    // nothing asked.
    Dialogs().ClearHistory();
    {
        ScopedAvailableMemory none(0);
        typeWidth();
    }
    EXPECT_TRUE(warnings().empty()) << warnings().front();
    EXPECT_EQ(S().Meshes[0].EngineGlows[0].Width, 20.0f);

    // A swatch clicked with no room: refused before a colour is chosen;
    // with room, the colour chosen is the glow's.
    const RGBA inner = S().Meshes[0].EngineGlows[0].InnerColor;
    Dialogs().ClearHistory();
    Dialogs().QueueColor(ui::RGB(1, 2, 3));
    {
        ScopedAvailableMemory none(0);
        guitest::Click(eg.eginnerdisplay);
        Idle();
    }
    EXPECT_EQ(warnings().size(), 1u);
    EXPECT_FALSE(Dialogs().AllAnswersUsed()) << "the colour was asked for";
    EXPECT_EQ(S().Meshes[0].EngineGlows[0].InnerColor, inner);
    Dialogs().ClearHistory();
    guitest::Click(eg.eginnerdisplay);
    Idle();
    EXPECT_TRUE(warnings().empty()) << warnings().front();
    EXPECT_TRUE(Dialogs().AllAnswersUsed());
    EXPECT_NE(S().Meshes[0].EngineGlows[0].InnerColor, inner);

    // A row of the glow list clicked while the window is behind: one
    // warning, the row not selected, the geometry window's tool in effect.
    StartWith([this] { TwoGlows(true); });
    Dialogs().ClearHistory();
    {
        ScopedAvailableMemory none(0);
        guitest::SystemClickRow(*eg.engineglowlist, 1);
        Idle();
    }
    EXPECT_EQ(warnings().size(), 1u);
    EXPECT_FALSE(eg.engineglowlist->Selected(1));

    // Nothing new to draw, no room: no warning, the same picture.
    const struct {
        const char* what;
        std::function<void()> act;
    } nothing[] = {
        {"a click on the glow selected", [&] { guitest::ClickRow(*eg.engineglowlist, 0); }},
        {"Up on the first row", [&] { guitest::Key(eg.engineglowlist, Qt::Key_Up); }},
        {"the Engine Glow button again",
         [this] { guitest::Click(W().propbar->ButtonWidget(W().propbar->IndexOf("engine glow"))); }},
        {"the window clicked again after the view's",
         [this, &eg] {
             W().renderWindow->SetFocus();
             Idle();
             guitest::SystemClick(eg.Widthegtext);
         }},
    };
    for (const auto& c : nothing) {
        SCOPED_TRACE(c.what);
        StartWith([this] { TwoGlows(false); });
        const QImage shown = h.Grab();
        Dialogs().ClearHistory();
        {
            ScopedAvailableMemory none(0);
            c.act();
            Idle();
        }
        EXPECT_TRUE(warnings().empty()) << warnings().front();
        EXPECT_TRUE(eg.engineglowlist->Selected(0));
        EXPECT_LE(PixelsApart(h.Grab(), shown), kPixelsApart);
    }
}

// A selection refused for want of room leaves the list where it was: the
// mesh the model selects is the current row and the one the mesh panel
// shows, so that the next edit moves it by the value typed. Shift+End, and
// a plain click on another row, each by mouse or key.
TEST_F(ViewRoomTest, ARefusedSelectionLeavesTheListAndTheBoxesOnTheSelectedMesh) {
    const struct {
        const char* what;
        std::function<void()> select;
    } cases[] = {
        {"Shift+End", [this] { guitest::Key(G().meshlist, Qt::Key_End, Qt::ShiftModifier); }},
        {"a click on the last row", [this] { guitest::ClickRow(*G().meshlist, 2); }},
        {"Down", [this] { guitest::Key(G().meshlist, Qt::Key_Down); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartWith([this] { AtLevel("mesh"); });
        ASSERT_EQ(G().meshlist->ListIndex(), 0);
        const std::string hullX = G().Xmeshtext->Text();
        const float x = S().Meshes[0].LODs[0].Center.X;
        const std::vector<bool> selected = G().meshlist->Selection();
        Dialogs().ClearHistory();
        {
            ScopedAvailableMemory none(0);
            c.select();
            Idle();
        }
        ASSERT_EQ(Dialogs().MsgBoxPrompts().size(), 1u);
        EXPECT_EQ(G().meshlist->Selection(), selected);
        EXPECT_EQ(G().meshlist->ListIndex(), 0);
        EXPECT_EQ(G().Xmeshtext->Text(), hullX);
        for (const std::string& line : Disagreements()) ADD_FAILURE() << line;

        // The hull, and it alone, moves by the 10 typed beyond its X.
        const float wingX = S().Meshes[1].LODs[0].Center.X;
        guitest::Focus(G().Xmeshtext);
        G().Xmeshtext->SetText(FormatValue(x + 10));
        guitest::Key(G().Xmeshtext, Qt::Key_Return);
        Idle();
        EXPECT_EQ(S().Meshes[0].LODs[0].Center.X, x + 10);
        EXPECT_EQ(S().Meshes[1].LODs[0].Center.X, wingX);
        EXPECT_EQ(Dialogs().MsgBoxPrompts().size(), 1u);
    }
}

// One message for one refused action: the release of the key that closes
// the message reaches the list, and so does that of Shift after Shift+End;
// neither changes the selection or the current row, and short of room
// neither tells anything. A click on the row already selected and current,
// made short of room, tells nothing either; with room, such a release runs
// its steps as any other.
TEST_F(ViewRoomTest, AReleaseThatChangesNothingTellsNothing) {
    StartWith([this] { AtLevel("mesh"); });
    Dialogs().ClearHistory();
    {
        ScopedAvailableMemory none(0);
        guitest::SendKey(G().meshlist, Qt::Key_Shift, Qt::ShiftModifier);
        guitest::SendKey(G().meshlist, Qt::Key_End, Qt::ShiftModifier);
        guitest::SendKey(G().meshlist, Qt::Key_End, Qt::ShiftModifier, false, QEvent::KeyRelease);
        Idle();
        ASSERT_EQ(Dialogs().MsgBoxPrompts().size(), 1u);
        for (int key : {Qt::Key_Return, Qt::Key_Return, Qt::Key_Shift}) {
            guitest::ReleaseKey(G().meshlist, key);
            Idle();
        }
        guitest::ClickRow(*G().meshlist, 0);
        Idle();
    }
    EXPECT_EQ(Dialogs().MsgBoxPrompts().size(), 1u);
    EXPECT_EQ(G().meshlist->ListIndex(), 0);
    EXPECT_EQ(G().meshlist->SelCount(), 1);
    for (const std::string& line : Disagreements()) ADD_FAILURE() << line;
}

// A press that changes nothing asks for no room and shows nothing: at a
// room of nothing, each display toolbar button pressed in the state it sets,
// Sub Geometry and Sub Texture with their sub-panel in front, and the
// Options menu's items that set what is set (options.dat written as it was)
// tell nothing and change nothing, whatever changed before without changing
// a list (the pointer over the transparency page's picture, a mesh renamed,
// a texture chosen that previews nothing); nor does a click on the colour
// entry focused (its view texture keyed on it already), or a value typed
// that the model holds (the LOD distance box, a texture page's level and
// tolerance boxes: an apply, which marks the model). The next change is
// still counted.
TEST_F(ViewRoomTest, APressThatChangesNothingAsksForNoRoom) {
    const auto at = [this](std::vector<const char*> keys) {
        return [this, keys] {
            AtLevel("mesh");
            for (const char* key : keys) W().dispbar->Press(key);
        };
    };
    const auto press = [this](const char* key) {
        return [this, key] {
            guitest::Click(W().dispbar->ButtonWidget(W().dispbar->IndexOf(key)));
            Idle();
        };
    };
    const auto panel = [this](const char* key) {
        return [this, key] {
            guitest::Click(W().propbar->ButtonWidget(W().propbar->IndexOf(key)));
            Idle();
        };
    };
    const auto option = [this](QAction* frmmirvak::*item) {
        return [this, item] {
            (W().*item)->trigger();
            Idle();
        };
    };
    const TintPageControls page = W().textureWindow->Page(TintPageKind::Transparency);
    // The transparency page in front, textured at the face level, the
    // hull's texture chosen, and then its colour entry focused (its opacity
    // previewed) or the pointer moved over its picture.
    const auto transparencyPage = [this, page](bool focused) {
        return [this, page, focused] {
            AtLevel("face");
            W().dispbar->Press("texture");
            W().propbar->Press("texture");
            W().propbar->Press("subtransparency");
            guitest::ClickRow(*page.texturelist, 0);
            if (focused) guitest::ClickRow(*page.colours[0], 0);
            guitest::SendMouse(page.viewer, QEvent::MouseMove, QPointF(2.5, 1.5), Qt::NoButton);
        };
    };
    // The text a box shows, applied again by Return.
    const auto returnIn = [this](ui::TextBox* box) {
        return [this, box] {
            guitest::Focus(box);
            guitest::Key(box, Qt::Key_Return);
            Idle();
        };
    };
    const struct {
        const char* what;
        std::function<void()> prepare;
        std::function<void()> press;
        bool marks = false;  // an apply, which marks the model
    } cases[] = {
        {"Mesh at the mesh level", at({}), press("mesh")},
        {"Face at the face level", at({"face"}), press("face")},
        {"Vertex at the vertex level", at({"vertex"}), press("vertex")},
        {"Wireframe as wire", at({"face"}), press("wireframe")},
        {"Texture textured", at({"face", "texture"}), press("texture")},
        {"High Level at the high LOD", at({"face"}), press("high level")},
        {"Low Level at the low LOD", at({"face", "low level"}), press("low level")},
        {"Show Normals shown", at({"face"}), press("norm")},
        {"Hide Normals hidden", at({"face", "no norm"}), press("no norm")},
        {"Sub Geometry in front", at({"face"}), panel("subgeometry")},
        {"Sub Texture in front",
         [this] {
             AtLevel("face");
             W().propbar->Press("subtexture");
         },
         panel("subtexture")},
        {"All Faces drawn", at({"face"}), option(&frmmirvak::alldrawingmenu)},
        {"Front Faces drawn",
         [this] {
             AtLevel("face");
             W().frontdrawingmenu->trigger();
             ASSERT_EQ(WriteOptions(start, W().CurrentOptions()), "");
         },
         option(&frmmirvak::frontdrawingmenu)},
        {"the selection colour it is", at({"face"}),
         [this] {
             const ColorTriple c = S().Colors[PrimarySelectWireColor];
             Dialogs().QueueColor(ui::RGB(c.R, c.G, c.B));
             W().ColorItems[PrimarySelectWireColor]->trigger();
             Idle();
         }},
        {"Texture textured, the pointer over the transparency picture", transparencyPage(false), press("texture")},
        {"Sub Transparency in front, the pointer over its picture", transparencyPage(true), panel("subtransparency")},
        {"High Level at the high LOD, the pointer over the transparency picture", transparencyPage(true),
         press("high level")},
        {"Mesh at the mesh level, a mesh renamed",
         [this] {
             AtLevel("mesh");
             Dialogs().QueueInputBox("keel");
             guitest::DoubleClickRow(*G().meshlist, 0);
         },
         press("mesh")},
        {"Face at the face level, a texture chosen that previews nothing",
         [this, page] {
             AtLevel("face");
             W().propbar->Press("texture");
             guitest::ClickRow(*page.texturelist, 1);
         },
         press("face")},
        {"the focused colour entry's row clicked again", transparencyPage(true),
         [this, page] {
             guitest::ClickRow(*page.colours[0], 0);
             Idle();
         }},
        {"the LOD distance the box shows, by Return", at({}), returnIn(G().meshloddisttext), true},
        {"the opacity the entry holds, by Return", transparencyPage(true), returnIn(page.leveltext), true},
        {"the tolerance the entry holds, by Return", transparencyPage(true), returnIn(page.tolerancetext), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartWith(c.prepare);
        const Seen before = Look();
        Dialogs().ClearHistory();
        {
            ScopedAvailableMemory none(0);
            c.press();
        }
        EXPECT_TRUE(Dialogs().MsgBoxPrompts().empty());
        Seen after = Look();
        if (c.marks) {
            EXPECT_EQ(S().ModelChanged, kUnsavedChanges);
            after.model.Changed = before.model.Changed;
        }
        EXPECT_TRUE(after.SameShown(before)) << "it changed what is shown";
        EXPECT_EQ(after.buttons, before.buttons);
        EXPECT_TRUE(after.rows == before.rows) << "a list's rows changed";
        EXPECT_EQ(after.boxes, before.boxes);
        EXPECT_EQ(after.optionsFile, before.optionsFile);
        EXPECT_LE(PixelsApart(after.frame, before.frame), kPixelsApart) << "the view shows another picture";
        for (const std::string& line : Disagreements()) ADD_FAILURE() << line;
    }
    // A press that changes something is still counted, and refused.
    StartWith(at({"face"}));
    Dialogs().ClearHistory();
    {
        ScopedAvailableMemory none(0);
        press("mesh")();
    }
    EXPECT_EQ(Dialogs().MsgBoxPrompts().size(), 1u);
    EXPECT_EQ(S().SelectionLevel, kFaceLevel);
}

// High pressed with High shown settles the lists that a Shift+click left
// unsettled (the current row not the first selected), and its count is of
// what that changes. At the mesh level only list 3's own drawing changes
// (the current mesh's colour): its need is the rows the refreshers write,
// no frame, refused one byte short of it and run at it, compiling no list.
// At the face level the current face's marks and faces change: the lists it
// compiles (for the face it makes current) are counted beside the rows, and
// run with room. Settled, High asks for nothing.
TEST_F(ViewRoomTest, HighPressedWithHighShownCountsWhatSettlingTheListsChanges) {
    const std::string many = Generated("many", 4000);
    ASSERT_FALSE(many.empty());
    const auto pressHigh = [this](std::optional<uint64_t> room) {
        Dialogs().ClearHistory();
        std::optional<ScopedAvailableMemory> given;
        if (room) given.emplace(*room);
        ClickButton("high level");
        return Dialogs().MsgBoxPrompts().size();
    };
    const int64_t lists = [&] {
        OpenEveryMeshSelected(many);
        guitest::ClickRow(*G().meshlist, 3, Qt::ShiftModifier);
        Idle();
        return h.controller->SceneListsMade();
    }();
    ASSERT_NE(G().meshlist->ListIndex(), 0);
    const uint64_t rows = RowsWrittenBytes(S(), 0, LODSwitchRefreshes(S(), 0));
    EXPECT_EQ(pressHigh(0), 1u);
    EXPECT_EQ(h.controller->LastSceneNeed(), rows);
    EXPECT_EQ(pressHigh(rows - 1), 1u);
    EXPECT_NE(G().meshlist->ListIndex(), 0);
    EXPECT_EQ(pressHigh(rows), 0u);
    EXPECT_EQ(G().meshlist->ListIndex(), 0);
    EXPECT_EQ(h.controller->SceneListsMade(), lists);
    EXPECT_EQ(pressHigh(0), 0u) << "the lists settled";

    ClickButton("face");
    guitest::ClickRow(*G().facelist, 0);
    guitest::ClickRow(*G().facelist, 3, Qt::ShiftModifier);
    Idle();
    const int64_t made = h.controller->SceneListsMade();
    EXPECT_EQ(pressHigh(0), 1u);
    // Beyond the scene of the lists as they were (their current face's), and
    // the rows.
    const uint64_t need = h.controller->LastSceneNeed();
    EXPECT_GT(need, h.controller->SceneNeed(ViewModes::Of(S())) + RowsWrittenBytes(S(), 0, LODSwitchRefreshes(S(), 0)));
    EXPECT_EQ(G().facelist->ListIndex(), 3);
    EXPECT_EQ(pressHigh(std::nullopt), 0u);
    EXPECT_EQ(G().facelist->ListIndex(), 0);
    EXPECT_GT(h.controller->SceneListsMade(), made);
}

// A texture chosen on the transparency page while its colour entry is
// previewed changes what the view draws (the preview goes) without the
// scene step: its lists are left to the next build, and counted there
// whoever asks. At a room of nothing, Sub Transparency pressed again, the
// geometry window brought to the front by its button and made active by a
// click are each refused with one warning, compile no list and leave the
// panel toolbar showing the windows and panels in front; so is a face moved
// by its box, whose count of the lists it draws anew counts them too
// (nothing moves); with room the next
// such press (the texture window's button) compiles them, and then nothing
// is left to count.
TEST_F(ViewRoomTest, ListsLeftToTheNextBuildAreCountedWhoeverAsks) {
    const TintPageControls page = W().textureWindow->Page(TintPageKind::Transparency);
    const auto click = [this](const char* key) {
        return [this, key] {
            guitest::Click(W().propbar->ButtonWidget(W().propbar->IndexOf(key)));
            Idle();
        };
    };
    const struct {
        const char* what;
        std::function<void()> act;
    } ways[] = {
        {"Sub Transparency pressed again", click("subtransparency")},
        {"the geometry window's button", click("geometry")},
        {"the geometry window made active by the focus, as a click makes it",
         [this] {
             guitest::Focus(G().facelist);
             Idle();
         }},
        {"a face moved by PageUp in its X box",
         [this] {
             guitest::Key(G().Xfacetext, Qt::Key_PageUp);
             Idle();
         }},
    };
    // The panel toolbar shows the tool window and the panels in front.
    const auto showsWhatIsInFront = [this] {
        ui::Toolbar& propbar = *W().propbar;
        for (int i = propbar_index::Geometry; i <= propbar_index::EngineGlow; ++i)
            EXPECT_EQ(propbar.Value(i), propbar.Key(i) == S().ToolWindow.Text()) << propbar.Key(i);
        EXPECT_EQ(propbar.Value(propbar_index::SubTransparency), S().TexturePanel == kTransparencyPanel);
        EXPECT_EQ(propbar.Value(propbar_index::SubTexture), S().GeometryPanel == kTextureSubpanel);
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        StartWith([this, page] {
            AtLevel("face");
            W().dispbar->Press("texture");
            W().propbar->Press("texture");
            W().propbar->Press("subtransparency");
            guitest::ClickRow(*page.texturelist, 0);
            guitest::ClickRow(*page.colours[0], 0);
        });
        guitest::ClickRow(*page.texturelist, 1);
        Idle();
        const int64_t made = h.controller->SceneListsMade();
        Dialogs().ClearHistory();
        {
            ScopedAvailableMemory none(0);
            way.act();
        }
        EXPECT_EQ(Dialogs().MsgBoxPrompts().size(), 1u);
        EXPECT_EQ(h.controller->SceneListsMade(), made) << "a list compiled where its room was refused";
        showsWhatIsInFront();

        click("texture")();
        EXPECT_GT(h.controller->SceneListsMade(), made) << "the lists left were not compiled";
        showsWhatIsInFront();
        {
            ScopedAvailableMemory none(0);
            click("texture")();
        }
        EXPECT_EQ(Dialogs().MsgBoxPrompts().size(), 1u);
        if (HasFailure()) break;
    }
}

// The view's context made anew with no room (the view moved to another
// window and back) after a command that changed the model: the scene is not
// built, and the user is told so once, in the view's words, not that a
// command was carried out. Whatever asks the next build then counts the
// lists it compiles, whichever way it asks: a build its command counted,
// one that compiles no kept list, a box's move (refused whole); with room
// the next build compiles them, and then a command's own count stands
// again. The same with room builds the scene at once, telling nothing.
TEST_F(ViewRoomTest, AContextMadeAnewCountsItsListsAndTellsOfNoCommand) {
    StartWith([this] { AtLevel("face"); });
    guitest::Key(G().Xfacetext, Qt::Key_PageUp);
    Idle();
    const int64_t made = h.controller->SceneListsMade();
    Dialogs().ClearHistory();
    {
        ScopedAvailableMemory none(0);
        ASSERT_TRUE(MakeViewContextAgain(h));
        Idle();
    }
    EXPECT_EQ(h.controller->SceneListsMade(), made);
    std::vector<ui::ScriptedDialogs::Shown> shown = Dialogs().History();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Prompt, kViewShowsNothing);
    EXPECT_EQ(shown[0].Title, kViewTitle);

    // Told once until the scene is shown again.
    {
        ScopedAvailableMemory none(0);
        ASSERT_TRUE(MakeViewContextAgain(h));
        Idle();
    }
    EXPECT_EQ(Dialogs().History().size(), 1u);

    // A build its command counted, or that compiles no kept list, compiles
    // every list in a context made anew: counted as a change of what the
    // view shows.
    uint64_t need = 0;
    {
        ScopedAvailableMemory none(0);
        EXPECT_FALSE(h.controller->RoomForScene({.What = SceneAsk::Build::Counted, .Refusal = {.ByTheCaller = true}}));
        need = h.controller->LastSceneNeed();
    }
    ASSERT_GT(need, 0u);
    {
        ScopedAvailableMemory exactly(need);
        const std::optional<SceneRoom> room =
            h.controller->RoomForScene({.What = SceneAsk::Build::Counted, .Refusal = {.ByTheCaller = true}});
        ASSERT_TRUE(room);
        EXPECT_EQ(room->What(), SceneAsk::Build::Shown);
    }
    const Seen before = Look();
    {
        ScopedAvailableMemory none(0);
        guitest::Key(G().Xfacetext, Qt::Key_PageUp);
        Idle();
    }
    EXPECT_EQ(Dialogs().MsgBoxPrompts().size(), 2u);
    EXPECT_TRUE(Look().model == before.model) << "the face moved";
    EXPECT_EQ(h.controller->SceneListsMade(), made);

    // With room: the lists compiled, and a command's own count stands again.
    guitest::Key(G().Xfacetext, Qt::Key_PageUp);
    Idle();
    EXPECT_GT(h.controller->SceneListsMade(), made);
    {
        ScopedAvailableMemory none(0);
        EXPECT_TRUE(h.controller->RoomForScene({.What = SceneAsk::Build::Counted}));
    }
    Dialogs().ClearHistory();
    const int64_t shownAgain = h.controller->SceneListsMade();
    ASSERT_TRUE(MakeViewContextAgain(h));
    Idle();
    EXPECT_TRUE(Dialogs().History().empty());
    EXPECT_GT(h.controller->SceneListsMade(), shownAgain) << "the new context shows no scene";
    for (const std::string& line : Disagreements()) ADD_FAILURE() << line;
}

// The driver's programs for a kind of drawing (view/gui/drawing_kinds.h)
// are counted by the first change that shows the kind in the view's
// context, and made by its build: a change to a kind drawn before counts
// none, whichever way the modes went, and a context made anew counts them
// again. Making them draws no pixel of the view: the first frame of a kind
// is that of the same scene shown again.
TEST_F(ViewRoomTest, TheDriversProgramsAreCountedOnceAKindInAContext) {
    StartWith([this] { AtLevel("mesh"); });
    CXXX& view = *h.controller;
    const uint64_t figure = static_cast<uint64_t>(FrameProgramBytes());
    const auto programs = [&](const RenderModeValue& mode) {
        ViewModes modes = ViewModes::Of(S());
        modes.RenderMode = mode;
        return view.ProgramNeed(modes, S().ToolWindow);
    };
    EXPECT_EQ(programs(kWireRender), 0u) << "the scene shown";
    ASSERT_EQ(programs(kTextureRender), figure);

    // Short of the programs alone, refused.
    uint64_t need = 0;
    {
        ScopedAvailableMemory none(0);
        ClickButton("texture");
        need = view.LastSceneNeed();
    }
    ASSERT_EQ(S().RenderMode, kWireRender);
    ASSERT_GT(need, figure);
    {
        ScopedAvailableMemory shortOfThem(need - figure);
        ClickButton("texture");
    }
    EXPECT_EQ(S().RenderMode, kWireRender);
    EXPECT_EQ(programs(kTextureRender), figure);

    ClickButton("texture");
    ASSERT_EQ(S().RenderMode, kTextureRender);
    const QImage first = h.Grab();
    EXPECT_EQ(programs(kTextureRender), 0u);
    ClickButton("wireframe");
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(programs(kTextureRender), 0u);
        EXPECT_EQ(programs(kWireRender), 0u);
        ClickButton(k == 0 ? "texture" : "wireframe");
    }
    ClickButton("texture");
    EXPECT_EQ(PixelsApart(h.Grab(), first), 0) << "the first frame differs";

    // A context made anew, its scene built with room: made again.
    ASSERT_TRUE(MakeViewContextAgain(h));
    Idle();
    EXPECT_EQ(programs(kTextureRender), 0u);
    {
        ScopedAvailableMemory none(0);
        ASSERT_TRUE(MakeViewContextAgain(h));
        Idle();
        EXPECT_EQ(programs(kTextureRender), figure);
    }
}

// One scene counted alike whichever control asks for it: every mesh of a
// generated model of 4,000 faces selected, as wire at the mesh level, its
// high LODs brought within their LOD distance by a zoom, by the LOD
// distance box and, from the low LOD (its LODs beyond their distance), by
// the High Level button. Each lets go of the lists of as many meshes drawn
// as nothing and compiles the same lists: the zoom and the box need the
// same, the button that with the rows its refreshers write. The picture
// shown, the high LODs within their distance: a zoom that keeps them so, the
// box typed to a distance that keeps them so and to the distance it shows
// need no room.
TEST_F(ViewRoomTest, OneSceneIsCountedAlikeWhicheverControlAsks) {
    const std::string many = Generated("many", 4000);
    ASSERT_FALSE(many.empty());
    // The view distance now, and every mesh's LOD lod at `times` it.
    const auto distances = [this](size_t lod, double times) {
        const double d = ViewDistance(S().ViewHalfExtent);
        for (Mesh& mesh : S().Meshes) mesh.LODs[lod].LODDistance = static_cast<float>(d * times);
        ShowCurrentItem(W(), ItemList::Mesh);
        h.controller->CreateCall();
        Idle();
    };
    // The high LODs just beyond the view.
    const auto highBeyond = [&] {
        OpenEveryMeshSelected(many);
        W().renderWindow->cameraop[1]->SetValue(true);
        distances(0, 0.95);
    };
    const auto needOf = [this](const std::function<void()>& change) {
        Dialogs().ClearHistory();
        {
            ScopedAvailableMemory none(0);
            change();
            Idle();
        }
        EXPECT_EQ(Dialogs().MsgBoxPrompts().size(), 1u);
        return h.controller->LastSceneNeed();
    };

    highBeyond();
    const uint64_t zoom = needOf([this] { W().renderWindow->KeyDown(ui::vbKeyUp, 1); });
    highBeyond();
    const uint64_t box = needOf([this] {
        guitest::Focus(G().meshloddisttext);
        G().meshloddisttext->SetText(FormatValue(ViewDistance(S().ViewHalfExtent) * 1.05));
        guitest::Key(G().meshloddisttext, Qt::Key_Return);
    });
    // At the low LOD, its LODs beyond the view, the high ones within it.
    OpenEveryMeshSelected(many);
    distances(0, 1.05);
    ClickButton("low level");
    distances(1, 0.95);
    const uint64_t rows = RowsWrittenBytes(S(), 0, LODSwitchRefreshes(S(), 0));
    const uint64_t button = needOf([this] { ClickButton("high level"); });

    EXPECT_GT(zoom, 0u);
    EXPECT_EQ(box, zoom);
    EXPECT_EQ(button, zoom + rows);

    // A change of the picture shown, and whether it ran: the zoom moved, the
    // model holds the distance the box shows.
    const auto typed = [this](std::function<std::string()> text) {
        return [this, text] {
            guitest::Focus(G().meshloddisttext);
            G().meshloddisttext->SetText(text());
            guitest::Key(G().meshloddisttext, Qt::Key_Return);
        };
    };
    double shownExtent = 0;
    const auto zoomed = [&] { return S().ViewHalfExtent < shownExtent; };
    const auto holdsTheBox = [this] {
        return G().meshloddisttext->Text() == FormatValue(S().Meshes[0].LODs[0].LODDistance);
    };
    const struct {
        const char* what;
        std::function<void()> change;
        std::function<bool()> ran;
    } samePicture[] = {
        {"a zoom", [this] { W().renderWindow->KeyDown(ui::vbKeyUp, 1); }, zoomed},
        {"the box, a farther distance", typed([this] { return FormatValue(ViewDistance(S().ViewHalfExtent) * 1.5); }),
         holdsTheBox},
        {"the box, the distance it shows", typed([this] { return G().meshloddisttext->Text(); }), holdsTheBox},
    };
    for (const auto& c : samePicture) {
        SCOPED_TRACE(c.what);
        highBeyond();
        distances(0, 1.2);
        shownExtent = S().ViewHalfExtent;
        const int64_t made = h.controller->SceneListsMade();
        Dialogs().ClearHistory();
        {
            ScopedAvailableMemory none(0);
            c.change();
            Idle();
        }
        EXPECT_TRUE(Dialogs().MsgBoxPrompts().empty());
        EXPECT_EQ(h.controller->SceneListsMade(), made);
        EXPECT_TRUE(c.ran());
    }
}

// With room for the most a scene of the modes and the rows written beside it
// can take, a change counts neither: the LOD buttons with every face of a
// model of 4,000 selected, a selection over all of them, a mesh shown again.
TEST_F(ViewRoomTest, WithRoomForTheMostAChangeCountsNothing) {
    const std::string many = Generated("many", 4000);
    ASSERT_FALSE(many.empty());
    OpenEveryMeshSelected(many);
    ClickButton("face");
    guitest::ClickRow(*G().facelist, 0);
    {
        ScopedAvailableMemory none(0);  // a refused count leaves its need
        ClickButton("low level");
    }
    const uint64_t need = h.controller->LastSceneNeed();
    ASSERT_GT(need, 0u);
    ScopedAvailableMemory ample(uint64_t{1} << 40);
    guitest::Key(G().facelist, Qt::Key_End, Qt::ShiftModifier);
    Idle();
    for (const char* key : {"low level", "high level"}) ClickButton(key);
    ClickButton("mesh");
    guitest::Click(G().meshvisiblecheck);
    guitest::Click(G().meshvisiblecheck);
    Idle();
    EXPECT_EQ(S().CurrentLOD, kHighLOD);
    EXPECT_EQ(S().SelectionLevel, kMeshLevel);
    EXPECT_EQ(h.controller->LastSceneNeed(), need) << "a change counted its need with room for the most";
}

// The program's reserve is let go of before the warning of a refusal opens,
// or of a want of memory the last guard met, and taken back by the next
// count that finds room for it: the editor's next change of the view.
TEST_F(ViewRoomTest, TheReserveIsLetGoOfBeforeTheWarningOpensAndTakenBackAfter) {
    StartWith([this] { AtLevel("mesh"); });
    const auto toFaceAndBack = [this] {
        ClickButton("face");
        ClickButton("mesh");
    };
    const struct {
        const char* what;
        std::function<void()> refuse;
    } cases[] = {
        {"a count short of its room",
         [this] {
             ScopedAvailableMemory none(0);
             ClickButton("face");
         }},
        {"a want of memory met by the last guard",
         [this] {
             ScopedAvailableMemory ample(uint64_t{1} << 40);
             Deliver([this] { PostClick(W().dispbar->ButtonWidget(W().dispbar->IndexOf("face"))); }, 0);
         }},
    };
    // Held as the editor holds it from its start (the tests' own main holds
    // none), and let go of again after.
    ASSERT_TRUE(HoldMemoryReserve());
    struct LetGo {
        ~LetGo() { HoldMemoryReserve(false); }
    } letGo;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        toFaceAndBack();
        ASSERT_TRUE(MemoryReserveHeld()) << "the editor holds its reserve";
        std::vector<bool> heldAtWarning;
        messageWatch = [&heldAtWarning](const std::string&) { heldAtWarning.push_back(MemoryReserveHeld()); };
        c.refuse();
        messageWatch = nullptr;
        EXPECT_EQ(heldAtWarning, std::vector<bool>{false});
        toFaceAndBack();
        EXPECT_TRUE(MemoryReserveHeld()) << "taken back";
    }
}

// Under a real limit of the address space, a little above what the process
// holds, with an unsaved edit of a generated model of 20,000 faces at the
// face level, every mesh selected: the Texture and Face buttons are refused
// with a message, the process goes on, and once the room is given back the
// edit is saved whole. (In a process of its own, which limits itself.)
TEST_F(ViewRoomTest, UnderAnAddressSpaceLimitTheViewsChangesAreRefusedAndTheEditSavedWhole) {
    if (file_test::kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator takes the address space";
    file_test::FreshProcessDeathTests fresh;
    EXPECT_EXIT(EditUnderALimit(), ::testing::ExitedWithCode(0),
                "The view was not changed\\. It needs about [0-9]+ MB of memory, and [0-9]+ MB are available\\.\n"
                "The view was not changed\\. It needs about [0-9]+ MB of memory, and [0-9]+ MB are available\\.\n"
                "mesh level, wire, saved whole\n");
}

}  // namespace
}  // namespace mirvak::failruns
