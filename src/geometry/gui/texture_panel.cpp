#include "geometry/gui/texture_panel.h"

#include <QImage>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "app/gui/current_items.h"
#include "app/gui/frmmirvak.h"
#include "app/gui/value_box.h"
#include "geometry/gui/frmgeometry.h"
#include "geometry/gui/removal_rows.h"
#include "geometry/gui/transform_boxes.h"
#include "geometry/texture_assignment.h"
#include "model/bitmap_file.h"
#include "model/selection_walk.h"
#include "model/value_text.h"
#include "model/view_lists.h"
#include "panels/gui/texture_uploads.h"
#include "panels/panel_texts.h"
#include "texture/gui/texture_list_refill.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/file_list_box.h"
#include "ui/picture_box.h"
#include "ui/units.h"
#include "util/memory_room.h"
#include "view/control/view_control.h"
#include "view/gui/cxxx.h"

namespace mirvak {

namespace {

// A bitmap not read before is read, decoded and pictured: counted by the
// size its header gives before its pixels are read, through the same open.
BitmapAdmission CountedBitmapRead() {
    return [](int32_t width, int32_t height) {
        return MemoryShortfall(static_cast<uint64_t>(width) * static_cast<uint64_t>(height) *
                               static_cast<uint64_t>(BitmapPreviewBytesPerPixel()));
    };
}

// The preview of the highlighted bitmap.
void PreviewHighlighted(frmmirvak& main) {
    frmgeometry& g = *main.geometryWindow;
    const std::string name = g.texturelist->FileName();
    if (name.empty()) return g.texturepreview->SetPicture(QImage());
    // A bitmap that cannot be read shows the placeholder, and so does one
    // that finds no memory, told by the guard; one whose read and picture
    // the room does not hold is refused with its need before it is read. A
    // bitmap read before is pictured once: counted as a bitmap read anew
    // where no picture of it is made yet.
    std::string shortfall;
    const BitmapAdmission counted = CountedBitmapRead();
    bool admitted = false;
    const ChosenBitmap read =
        ReadChosenBitmap(main.KeptBitmaps(), g.texturelist->Path(), name, [&](int32_t width, int32_t height) {
            admitted = true;
            shortfall = counted(width, height);
            return shortfall;
        });
    QImage picture;
    if (read.Picture) {
        picture = PictureMadeOf(read.Picture);
        if (picture.isNull() && !admitted) shortfall = counted(read.Picture->Width, read.Picture->Height);
        if (picture.isNull() && shortfall.empty()) picture = PictureOf(read.Picture);
    }
    // Refused, the highlight the user moved goes back to the bitmap the
    // preview shows; one the program set shows the placeholder. Shown, the
    // highlight is kept as the gesture left it.
    if (!shortfall.empty() && g.texturelist->ChangedByUser()) {
        g.texturelist->TakeBackUserChanges();
    } else {
        g.texturepreview->SetPicture(picture.isNull() ? PlaceholderPicture() : picture);
        g.texturelist->Settle();
    }
    if (!shortfall.empty())
        ui::Warn(
            [&] { return PictureRefusedText(name, shortfall); },
            ui::kWantOfMemoryMessage, "Mirvak");
    else if (read.WantOfMemory)
        ui::NoteToGuard(ui::GuardNote::WantOfMemoryUntold);
}

// Ends a handler that changes nothing but controls of the panel: nothing
// the model or the view holds, and no change told as made.
void EndWithControls(frmmirvak& main, std::function<void()> controls) {
    EditOutcome outcome;
    outcome.Change = EditChange::Nothing;
    outcome.Rows = std::move(controls);
    EndEdit(main, FixedSteps(EditKind::ControlsOnly), outcome);
}

// The four flight-group slot options, in slot order.
std::array<ui::OptionButton*, 4> SlotOptions(frmgeometry& g) {
    return {g.redfgsel, g.yellowfgsel, g.bluefgsel, g.greenfgsel};
}

EditOutcome CoordinateBoxApply(frmmirvak& main, CoordinateAxis axis, const std::string& text) {
    State& state = main.state;
    const CurrentItem corner = CurrentOf(main, ItemList::Corner);
    if (!corner.Exists()) return EditOutcome::Refused();
    const int32_t lod = CurrentLODIndex(state);
    const std::optional<float> reference = CornerCoordinate(state, lod, corner.Mesh, corner.Item, corner.Corner, axis);
    // A box showing the value stored now moves by 0, whatever its digits
    // leave off.
    const bool stored = reference && ShowsStored(text, *reference);
    if (!stored && !ReadBoxValue<double>(text)) return EditOutcome::Refused();
    if (!reference) return EditOutcome::Refused();
    // The view draws in texture mode the lists of the meshes whose corners
    // move anew, and its frame at once, and the vertex level's refreshers
    // write the vertex lists anew: counted before any corner moves; refused,
    // nothing changed and the box shows the current corner's value again. A
    // move by 0 is not counted.
    EditOutcome outcome;
    if (!stored) {
        ui::TextBox** box =
            axis == CoordinateAxis::U ? &main.geometryWindow->Ucoordtext : &main.geometryWindow->Vcoordtext;
        const float value = *reference;
        FaceEditAsk ask{.Redrawn = MeshesOfTheSelection(state, EditLevel::Vertex, lod),
                        .Refresh = {{ItemList::Face, corner}},
                        .Title = "Mirvak",
                        .TexturingOnly = true};
        ask.TakeBack = [box, value] {
            if (*box) (*box)->SetText(FormatValue(value));
        };
        if (!RoomForFaceEdit(main, ask, outcome)) return EditOutcome::Refused();
    }
    const std::vector<Face*> faces = SelectedFaceList(state, lod);
    const MappingOutcome done =
        stored ? MoveSelectedCoordinates(faces, axis, 0.0) : ApplyCoordinateBox(faces, axis, text, *reference);
    if (!done.Done()) {
        ui::Warn(done.Refusal);
        return EditOutcome::Refused();
    }
    return outcome;
}

// A texture-coordinate button or a stitch: the edit on the selected faces,
// then the steps of the texture tools with their own refresh.
template <class Edit>
void TextureToolClick(frmmirvak& main, Edit&& edit) {
    State& state = main.state;
    const int32_t lod = CurrentLODIndex(state);
    // The face and corner current before the edit are shown after it:
    // FaceScreens writes the vertex lists anew, keeping the current corner
    // and showing it, and VertexScreens shows the corner once more.
    const CurrentItem face = CurrentOf(main, ItemList::Face);
    const CurrentItem corner = CurrentOf(main, ItemList::Corner);
    const std::vector<Face*> faces = SelectedFaceList(state, lod);
    // Made before the edit: from the change to EndEdit nothing takes memory.
    EditOutcome outcome;
    outcome.Refresh = [&main, face, corner] {
        ShowItem(main, ItemList::Face, face);
        if (corner.Exists() && main.geometryWindow->Xvertexlist->SelCount() > 0)
            ShowItem(main, ItemList::Corner, corner);
    };
    // The view draws in texture mode the lists of the meshes whose faces
    // the tool changes anew, and the face's refresher writes the vertex
    // lists anew: counted before any face changes (as wire, the rows
    // alone); refused, nothing changed.
    const FaceEditAsk ask{.Redrawn = MeshesOfTheSelection(state, EditLevel::Face, lod),
                          .Refresh = {{ItemList::Face, face}},
                          .Title = "Mirvak",
                          .TexturingOnly = true,
                          .RepaintsAtOnce = false};
    if (!RoomForFaceEdit(main, ask, outcome)) return;
    const MappingOutcome done = edit(FaceList(faces));
    if (!done.Done()) return ui::Warn(done.Refusal);

    EndEdit(main, FixedSteps(EditKind::TextureTool, EditTrigger::Other, RefreshLevel::Own), outcome);
}

}  // namespace

void BindTexturePanel(frmmirvak& main) {
    frmgeometry& g = *main.geometryWindow;

    g.texturelist->KeyUp = [&main](int, int) { texturelist_KeyUp(main); };
    g.texturelist->MouseUp = [&main](int button, int, float, float) { texturelist_MouseUp(main, button); };
    g.texturelist->DblClick = [&main] { texturelist_DblClick(main); };

    // The slot follows on the MouseUp of its option (any button: the option
    // is chosen then) and on the keyboard's click of it, as FG off and FG on
    // do.
    const std::array<ui::OptionButton*, 4> slotOptions = SlotOptions(g);
    for (int16_t slot = 0; slot < static_cast<int16_t>(slotOptions.size()); ++slot)
        ui::OnMouseUpOrKey(*slotOptions[static_cast<size_t>(slot)], [&main, slot] { fgsel_Choose(main, slot); });
    ui::OnMouseUpOrKey(*g.fgoffop, [&main] { fgoffop_MouseUp(main); });
    ui::OnMouseUpOrKey(*g.fgonop, [&main] { fgonop_MouseUp(main); });

    const std::pair<ui::CommandButton*, CoordinateTool> tools[] = {
        {g.texhflipbut, CoordinateTool::HorizontalFlip},  {g.texvflipbut, CoordinateTool::VerticalFlip},
        {g.texcrotatebut, CoordinateTool::ClockwiseTurn}, {g.texccrotatebut, CoordinateTool::CounterclockwiseTurn},
        {g.texzoominbut, CoordinateTool::Magnify},        {g.texzoomoutbut, CoordinateTool::Multiply},
    };
    for (const auto& [button, tool] : tools)
        button->Click = [&main, tool = tool] { texturecoordinatebutton_Click(main, tool); };
    const std::pair<ui::CommandButton*, StitchPlane> stitches[] = {
        {g.topstitchbut, StitchPlane::TopBottom},
        {g.sidestitchbut, StitchPlane::Side},
        {g.frontstitchbut, StitchPlane::FrontBack},
    };
    for (const auto& [button, plane] : stitches)
        button->Click = [&main, plane = plane] { stitchbutton_Click(main, plane); };
}

std::vector<ValueBoxRow> SoftwareVectorBoxRows(frmgeometry& g) {
    const struct {
        SoftwareVectorBox box;
        ui::TextBox** member;
    } boxes[2][3] = {{{SoftwareVectorBox::X1, &g.X1vectortext},
                      {SoftwareVectorBox::Y1, &g.Y1vectortext},
                      {SoftwareVectorBox::Z1, &g.Z1vectortext}},
                     {{SoftwareVectorBox::X2, &g.X2vectortext},
                      {SoftwareVectorBox::Y2, &g.Y2vectortext},
                      {SoftwareVectorBox::Z2, &g.Z2vectortext}}};
    Vector3 Face::*const vectors[2] = {&Face::SoftwareVector1, &Face::SoftwareVector2};
    static const char* const kAxes[3] = {"X", "Y", "Z"};
    constexpr int kLeft[3] = {600, 2400, 4200};
    std::vector<ValueBoxRow> rows;
    for (int v = 0; v < 2; ++v) {
        for (int a = 0; a < 3; ++a) {
            const SoftwareVectorBox box = boxes[v][a].box;
            const std::string name = std::string(kAxes[a]) + std::to_string(v + 1);
            rows.push_back({.Kind = kChangeOnlySteppingBox,
                            .Change = EditKind::SoftwareVectorBox,
                            .Level = RefreshLevel::Face,
                            .Apply = [box](frmmirvak& m,
                                           const std::string& text) { return softwarevectortext_Apply(m, box, text); },
                            .Name = name + "vectortext",
                            .At = {kLeft[a], v == 0 ? 5400 : 5760},
                            .ToolTip = name + " software vector",
                            .BackColour = kSoftwareVectorColour,
                            .Levels = ShownAt::FaceLevel,
                            .Text = Shows(vectors[v], static_cast<Axis>(a)),
                            .Member = boxes[v][a].member});
        }
    }
    return rows;
}

void texturelist_KeyUp(frmmirvak& main) {
    EndWithControls(main, [&main] { PreviewHighlighted(main); });
}

void texturelist_MouseUp(frmmirvak& main, int button) {
    if (button != ui::vbRightButton && button != ui::vbLeftButton) return;
    EndWithControls(main, [&main, reread = button == ui::vbRightButton] {
        frmgeometry& g = *main.geometryWindow;
        if (reread) {
            g.texturelist->Refresh();
            if (g.texturelist->ListCount() > 0) g.texturelist->SetListIndex(0);
        }
        PreviewHighlighted(main);
    });
}

void texturelist_DblClick(frmmirvak& main) {
    frmgeometry& g = *main.geometryWindow;
    const std::string name = g.texturelist->FileName();
    if (name.empty()) return;
    const std::string folder = g.texturelist->Path();
    const ChosenBitmap chosen = ReadChosenBitmap(main.KeptBitmaps(), folder, name, CountedBitmapRead());
    if (!chosen.Picture) return ui::Warn(chosen.Refusal);

    State& state = main.state;
    const int32_t lod = CurrentLODIndex(state);
    const CurrentItem face = CurrentOf(main, ItemList::Face);
    // The steps' functions are made before the assignment, which then puts
    // its outcome into `done`: from the change to EndEdit nothing takes
    // memory.
    TextureAssignment done;
    EditOutcome outcome;
    // The viewer shows the preview's picture; an appended record gets its
    // view texture and its rows; a removed one moves the texture lists' rows.
    outcome.Rows = [&main, &g, &state, &done, &folder] {
        g.textureviewer->SetPicture(g.texturepreview->Picture());
        if (done.Appended && main.ViewController) {
            ViewControl& view = main.ViewController->View();
            TextureUploadsOf(view).Upload(view, state.Textures.back(), folder);
        }
        if (done.Appended || !done.RemovedTextures.empty())
            RefillTextureLists(*main.textureWindow, state.TextureCount(), done.RemovedTextures);
    };
    // The texture window then shows the texture its current row names now.
    outcome.Refresh = [&main, face, &done] {
        if (!done.RemovedTextures.empty()) ShowCurrentTexture(main);
        ShowItem(main, ItemList::Face, face);
    };
    // What the windows and the view then take, counted before any slot
    // changes, as one need: the view textures of a record appended for the
    // bitmap, the rows the face panel writes anew, and where the view draws
    // the textures, the lists of the meshes whose faces take it. Refused,
    // nothing changed. (Drawn without textures, the faces draw what they
    // drew: their lists' keys hold no texture names.) An assignment that
    // changes no slot is not counted.
    const AssignmentReach reach = ReachOfAssignment(state, lod, state.FlightGroupSlot, name);
    FaceEditAsk ask{.Redrawn = reach.Meshes,
                    .Refresh = {{ItemList::Face, face}},
                    .Title = "Mirvak",
                    .TexturingOnly = true,
                    .RepaintsAtOnce = false};
    if (reach.Appends)
        ask.Besides = static_cast<uint64_t>(chosen.Picture->Width) * static_cast<uint64_t>(chosen.Picture->Height) *
                          ShownBytesPerPixel() +
                      ShownBytesPerTexture();
    if (!RoomForFaceEdit(main, ask, outcome)) return;
    done = AssignTexture(state, lod, state.FlightGroupSlot, name, chosen.Picture);
    EndEdit(main, FixedSteps(EditKind::OtherCommand, EditTrigger::Other, RefreshLevel::Own), outcome);
}

void fgsel_Choose(frmmirvak& main, int16_t slot) {
    const std::array<ui::OptionButton*, 4> options = SlotOptions(*main.geometryWindow);
    if (slot < 0 || slot >= static_cast<int16_t>(options.size())) return;
    const int16_t before = main.state.FlightGroupSlot;
    main.state.FlightGroupSlot = slot;
    const CurrentItem face = CurrentOf(main, ItemList::Face);
    // Chosen like a selection: the slot's option, the face panel and the
    // scene follow the slot, the model's mark does not. The faces drawn
    // textured take the slot's textures: refused the room of that scene, the
    // slot and its option are as they were.
    EditOutcome outcome;
    outcome.Change = EditChange::Shown;
    outcome.Rows = [&main, slot] { SlotOptions(*main.geometryWindow)[static_cast<size_t>(slot)]->SetValue(true); };
    outcome.Refresh = [&main, face] { ShowItem(main, ItemList::Face, face); };
    outcome.Ask.Refusal.Title = options[static_cast<size_t>(slot)]->Caption();
    outcome.Ask.TakeBack = [&main, before] {
        main.state.FlightGroupSlot = before;
        const std::array<ui::OptionButton*, 4> choices = SlotOptions(*main.geometryWindow);
        if (before >= 0 && before < static_cast<int16_t>(choices.size()))
            choices[static_cast<size_t>(before)]->SetValue(true);
    };
    EndEdit(main, FixedSteps(EditKind::Selection, EditTrigger::Other, RefreshLevel::Own), outcome);
}

void fgoffop_MouseUp(frmmirvak& main) {
    const CurrentItem face = CurrentOf(main, ItemList::Face);
    EditOutcome outcome;
    outcome.Refresh = [&main, face] { ShowItem(main, ItemList::Face, face); };
    ClearFlightGroupVariants(main.state, CurrentLODIndex(main.state));
    EndEdit(main, FixedSteps(EditKind::OtherCommand, EditTrigger::Other, RefreshLevel::Own), outcome);
}

void fgonop_MouseUp(frmmirvak& main) {
    const CurrentItem current = CurrentOf(main, ItemList::Face);
    const Face* face = FaceAt(main.state.Meshes, current.Mesh, CurrentLODIndex(main.state), current.Item);
    if (face && FlightGroupsOn(*face)) return;
    EndWithControls(main, [&main] { main.geometryWindow->fgoffop->SetValue(true); });
}

EditOutcome Ucoordtext_Apply(frmmirvak& main, const std::string& text) {
    return CoordinateBoxApply(main, CoordinateAxis::U, text);
}

EditOutcome Vcoordtext_Apply(frmmirvak& main, const std::string& text) {
    return CoordinateBoxApply(main, CoordinateAxis::V, text);
}

EditOutcome softwarevectortext_Apply(frmmirvak& main, SoftwareVectorBox box, const std::string& text) {
    State& state = main.state;
    if (!CurrentOf(main, ItemList::Face).Exists()) return EditOutcome::Refused();
    if (!ReadBoxValue<float>(text)) return EditOutcome::Refused();
    const std::vector<Face*> faces = SelectedFaceList(state, CurrentLODIndex(state));
    const MappingOutcome done = ApplySoftwareVectorBox(faces, box, text);
    if (!done.Done()) {
        ui::Warn(done.Refusal);
        return EditOutcome::Refused();
    }
    return {};
}

void texturecoordinatebutton_Click(frmmirvak& main, CoordinateTool tool) {
    TextureToolClick(main, [tool](FaceList faces) { return ApplyCoordinateTool(faces, tool); });
}

void stitchbutton_Click(frmmirvak& main, StitchPlane plane) {
    TextureToolClick(main, [plane](FaceList faces) { return Stitch(faces, plane); });
}

}  // namespace mirvak
