#include "app/gui/refreshers.h"

#include <QImage>
#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/gui/frmmirvak.h"
#include "app/gui/tool_window.h"
#include "app/gui/value_box.h"
#include "geometry/gui/frmgeometry.h"
#include "hardpoint/engine_glow_edit.h"
#include "hardpoint/gui/frmengineglow.h"
#include "hardpoint/gui/frmhardpoint.h"
#include "hardpoint/hardpoint_edit.h"
#include "hitzone/gui/frmhitzone.h"
#include "hitzone/gui/frmtransformation.h"
#include "hitzone/mesh_values.h"
#include "model/list_rows.h"
#include "model/selection_walk.h"
#include "model/value_text.h"
#include "model/view_lists.h"
#include "panels/gui/texture_uploads.h"
#include "panels/panel_rows.h"
#include "panels/panel_texts.h"
#include "texture/gui/frmtexture.h"
#include "texture/tint_page.h"
#include "ui/file_list_box.h"
#include "ui/units.h"
#include "util/memory_room.h"
#include "view/control/view_control.h"
#include "view/gui/frmrenderscreen.h"

namespace mirvak {

// Writing controls from code runs none of their handlers (the control layer
// guarantees it), with one exception: a scroll bar's Change runs when code
// gives it a new value. The texture pages empty their colour lists before
// they reset their bars, so those Change handlers find no selected entry and
// return at once.

namespace {

template <class Control>
void Enable(std::initializer_list<Control*> controls, bool enabled) {
    for (Control* control : controls) control->setEnabled(enabled);
}

// The face-level controls that are not boxes, enabled and disabled together.
std::vector<QWidget*> FaceControls(frmgeometry& g) {
    return {g.facedeletebut, g.faceassignbut, g.normalflipbut, g.texccrotatebut, g.texcrotatebut,
            g.texhflipbut,   g.texvflipbut,   g.texzoominbut,  g.texzoomoutbut,  g.stitchframe,
            g.fgframe,       g.fgonop,        g.fgoffop,       g.texturelist};
}

// The controls of the engine-glow window besides its boxes that a glow
// enables.
std::vector<QWidget*> EngineGlowControls(frmengineglow& e) {
    return {e.eginnerdisplay, e.egouterdisplay, e.egdeletebut, e.egsetfacebut};
}

void SetEnabled(const std::vector<QWidget*>& controls, bool enabled) {
    for (QWidget* control : controls) control->setEnabled(enabled);
}

// New rows for the list, with their selection when given (none otherwise);
// the list has no current row after.
void Fill(ui::ListBox& list, std::vector<std::string> rows, const std::vector<bool>* selected = nullptr) {
    list.SetRows(std::move(rows));
    if (selected) list.SetSelection(*selected);
}

// The colour lists emptied, and only then the value controls reset, so the
// bars' Change handlers find no selected entry.
void ResetPageValues(const TintPageControls& p, const TintPageDescription& page) {
    for (ui::ListBox* list : p.colours) list->Clear();
    const TintEditors blank = BlankEditors(page);
    p.levelbar->SetValue(blank.LevelBar);
    p.leveltext->SetText(blank.LevelText);
    p.leveldisplay->SetBackColor(blank.LevelSwatch);
    p.tolerancebar->SetValue(blank.ToleranceBar);
    p.tolerancetext->SetText(blank.ToleranceText);
}

// The picture the pages show of the texture's bitmap: one made already (by
// the view's uploads, or an earlier showing), else one made now when the
// room holds it; the placeholder otherwise, and when its room is short the
// refusal in *refusal.
QImage PagePicture(TextureUploads& uploads, const Texture& texture, const std::string& folder, RefusalText* refusal) {
    if (!texture.Picture) return PlaceholderPicture();
    if (QImage held = uploads.HeldPicture(texture, folder); !held.isNull()) return held;
    const uint64_t need = static_cast<uint64_t>(texture.Picture->Width) *
                          static_cast<uint64_t>(texture.Picture->Height) *
                          static_cast<uint64_t>(PreviewBytesPerPixel());
    if (const std::string shortfall = MemoryShortfall(need); !shortfall.empty()) {
        *refusal = PictureRefusedText(texture.FileName, shortfall);
        return PlaceholderPicture();
    }
    QImage picture = PictureOf(texture.Picture);
    return picture.isNull() ? PlaceholderPicture() : picture;
}

void FillPage(const TintPageControls& p, const TintPageDescription& page, int32_t row, const Texture& texture,
              const QImage& picture) {
    const std::vector<TintEntry>& entries = page.Entries(texture);
    p.viewer->setEnabled(true);
    Enable<QWidget>({p.levelbar, p.leveltext, p.tolerancebar, p.tolerancetext}, false);
    p.texturelist->SetChecked(row, !entries.empty());
    p.viewer->SetPicture(picture);
    ResetPageValues(p, page);
    auto columns = TintColumns(entries);
    for (size_t c = 0; c < 3; ++c) p.colours[c]->SetRows(std::move(columns[c]));
}

void BlankPage(const TintPageControls& p, const TintPageDescription& page) {
    Enable<QWidget>({p.viewer, p.levelbar, p.leveltext, p.tolerancebar, p.tolerancetext}, false);
    p.viewer->SetPicture(QImage());
    ResetPageValues(p, page);
}

// Row i's text as the list holds it, without a copy (the scans below go over
// every row of lists of 100,000 and more); 0 <= i < ListCount.
std::string_view RowText(const ui::ListBox& list, int32_t i) { return list.Rows()[static_cast<size_t>(i)]; }

// What the list's current row names, read before its rows are written anew.
std::optional<ListRow> CurrentRowItem(const ui::ListBox& list, RowKind kind) {
    const int32_t row = list.ListIndex();
    if (row < 0 || row >= list.ListCount()) return std::nullopt;
    return ParseListRow(list.List(row), kind);
}

// The current row of a list whose rows were written anew: the row of the
// item current before when it is selected, else the first selected row (as
// the LOD buttons make it); -1 when no row is selected.
int32_t KeptCurrentRow(const ui::ListBox& list, RowKind kind, const std::optional<ListRow>& before) {
    if (list.SelCount() == 0) return -1;
    if (before) {
        const int32_t row = FindListRow(
            list.ListCount(), [&](int32_t i) { return RowText(list, i); }, kind, before->Mesh, before->Item,
            before->Corner);
        if (row >= 0 && list.Selected(row)) return row;
    }
    for (int32_t i = 0; i < list.ListCount(); ++i)
        if (list.Selected(i)) return i;
    return -1;
}

// The hardpoint or engine-glow list's row of the item selected and made
// current, when the list has one.
void SelectItemRow(ui::ListBox& list, RowKind kind, int32_t mesh, int32_t item) {
    const int32_t row = FindListRow(
        list.ListCount(), [&](int32_t i) { return RowText(list, i); }, kind, mesh, item);
    if (row < 0) return;
    list.SetSelected(row, true);
    list.SetListIndex(row);
}

}  // namespace

Refreshers::Refreshers(frmmirvak& main) : main_(main), state_(main.state) {}

template <class Item, class Each>
void Refreshers::ForBoxesOf(Each&& each) {
    for (ToolWindowForm* window : main_.ToolWindows())
        for (const ValueBoxRow& row : window->ValueBoxes())
            if (const auto* text = std::get_if<TextOf<Item>>(&row.Text)) each(*row.Box, *text);
}

template <class Item>
void Refreshers::ShowBoxes(const Item& item) {
    ForBoxesOf<Item>([&item](ui::TextBox& box, const TextOf<Item>& text) {
        box.setEnabled(true);
        box.SetText(text(item));
    });
}

template <class Item>
void Refreshers::EnableBoxes(bool enabled) {
    ForBoxesOf<Item>([enabled](ui::TextBox& box, const TextOf<Item>&) { box.setEnabled(enabled); });
}

template <class Item>
void Refreshers::BlankBoxes() {
    ForBoxesOf<Item>([](ui::TextBox& box, const TextOf<Item>&) {
        box.setEnabled(false);
        box.SetText("");
    });
}

ViewControl& Refreshers::View() { return *main_.renderWindow->renderscreen; }

// ---------------------------------------------------------------- mesh

void Refreshers::BlankMeshPanel() {
    frmgeometry& g = *main_.geometryWindow;
    frmhitzone& h = *main_.hitzoneWindow;
    frmtransformation& t = *main_.transformationWindow;
    BlankBoxes<MeshLOD>();
    Enable<QWidget>({g.meshvisiblecheck, g.meshdeletebut, g.meshassignbut, h.meshtypetext, h.exptypetext}, false);
    BlankBoxes<Mesh>();
    t.rotationanimframe->setEnabled(false);
    g.meshvisiblecheck->SetValue(0);
    h.meshtypetext->SetListIndex(-1);
    h.exptypetext->SetListIndex(-1);
    g.meshlist->SetListIndex(-1);
}

Refreshers::MeshPanel Refreshers::ShowMeshPanel(int32_t WhichMesh, int32_t WhichLOD) {
    frmgeometry& g = *main_.geometryWindow;
    frmhitzone& h = *main_.hitzoneWindow;
    frmtransformation& t = *main_.transformationWindow;
    const Mesh* mesh = MeshAtRow(state_, WhichMesh);
    if (!mesh || WhichLOD < 0) return MeshPanel::Failed;
    if (mesh->LODCount() < WhichLOD + 1) {
        EnableBoxes<MeshLOD>(false);
        g.meshvisiblecheck->setEnabled(false);
        return MeshPanel::NoSuchLOD;
    }
    const MeshLOD& level = mesh->LODs[static_cast<size_t>(WhichLOD)];

    EnableBoxes<MeshLOD>(true);
    Enable<QWidget>({g.meshvisiblecheck, g.meshdeletebut, g.meshassignbut, h.meshtypetext, h.exptypetext}, true);
    EnableBoxes<Mesh>(true);
    t.rotationanimframe->setEnabled(true);

    ShowBoxes(level);
    if (mesh->Visible < 0 || mesh->Visible > 2) return MeshPanel::Failed;
    g.meshvisiblecheck->SetValue(mesh->Visible);
    // A code a file brought in from outside a list's rows shows no row there;
    // the mesh is shown all the same and keeps its code until a row is chosen.
    h.meshtypetext->SetListIndex(TypeListRow(mesh->MeshType, h.meshtypetext->ListCount()));
    h.exptypetext->SetListIndex(TypeListRow(mesh->ExplosionType, h.exptypetext->ListCount()));
    ShowBoxes(*mesh);
    if (WhichMesh >= g.meshlist->ListCount()) return MeshPanel::Failed;
    g.meshlist->SetListIndex(WhichMesh);
    return MeshPanel::Shown;
}

void Refreshers::MeshScreens(int32_t WhichMesh, int32_t WhichLOD) {
    frmgeometry& g = *main_.geometryWindow;
    auto blank = [&] {
        BlankMeshPanel();
        g.facelist->Clear();
        main_.hardpointWindow->hardpointlist->Clear();
        main_.engineglowWindow->engineglowlist->Clear();
        BlankFace();
        BlankHardpoint();
        BlankEngineGlow();
    };
    if (WhichMesh == -1) return blank();
    switch (ShowMeshPanel(WhichMesh, WhichLOD)) {
    case MeshPanel::Failed:
        return blank();
    case MeshPanel::NoSuchLOD:
        return;
    case MeshPanel::Shown:
        break;
    }

    const std::optional<ListRow> face = CurrentRowItem(*g.facelist, RowKind::FaceRow);
    const std::optional<ListRow> corner = CurrentRowItem(*g.Xvertexlist, RowKind::VertexRow);
    // The old rows go before the new ones are made (the fills below replace
    // them anyway), so a large model never holds both at once.
    g.facelist->Clear();
    for (ui::ListBox* list : g.VertexLists()) list->Clear();
    ListFill faces = FaceListRows(state_, WhichLOD);
    Fill(*g.facelist, std::move(faces.Rows), &faces.Selected);
    Fill(*main_.hardpointWindow->hardpointlist, HardpointListRows(state_, WhichLOD));
    Fill(*main_.engineglowWindow->engineglowlist, EngineGlowListRows(state_, WhichLOD));
    BlankHardpoint();
    BlankEngineGlow();

    const int32_t faceRow = KeptCurrentRow(*g.facelist, RowKind::FaceRow, face);
    g.facelist->SetListIndex(faceRow);
    const std::optional<ListRow> shown =
        faceRow < 0 ? std::nullopt : ParseListRow(g.facelist->List(faceRow), RowKind::FaceRow);
    if (!shown) return BlankFace();
    ShowFace(shown->Mesh, WhichLOD, shown->Item, corner, FaceFollow::PanelOnly);
}

// ---------------------------------------------------------------- vertex

void Refreshers::VertexScreens(int32_t WhichMesh, int32_t, int32_t WhichFace, int32_t WhichVertex) {
    frmgeometry& g = *main_.geometryWindow;
    if (WhichVertex == -1) return BlankCorner();

    EnableBoxes<CornerValues>(true);
    ui::ListBox& xlist = *g.Xvertexlist;
    const int32_t row = FindListRow(
        xlist.ListCount(), [&](int32_t i) { return RowText(xlist, i); }, RowKind::VertexRow, WhichMesh, WhichFace,
        WhichVertex);
    if (row < 0) return;
    ShowCornerRow(row);
}

void Refreshers::ShowCornerRow(int32_t row) {
    const auto& lists = main_.geometryWindow->VertexLists();
    EnableBoxes<CornerValues>(true);
    for (ui::ListBox* list : lists) {
        if (row >= list->ListCount()) return BlankCorner();
        list->SetListIndex(row);
    }
    CornerValues corner;
    for (size_t l = 0; l < lists.size(); ++l) {
        const auto decoded = ParseListRow(lists[l]->List(row), RowKind::VertexRow);
        const auto value = decoded ? ParseValue<float>(decoded->ValueText) : std::nullopt;
        if (!value) return BlankCorner();
        corner.Values[l] = *value;
    }
    ShowBoxes(corner);
}

void Refreshers::BlankCorner() { BlankBoxes<CornerValues>(); }

// ---------------------------------------------------------------- texture

RefusalText Refreshers::TextureScreens(int32_t WhichTexture) {
    frmtexture& w = *main_.textureWindow;
    const TintPageControls trans = w.Page(TintPageKind::Transparency);
    const TintPageControls illum = w.Page(TintPageKind::Illumination);
    const bool transFront = state_.TexturePanel == kTransparencyPanel;
    const bool illumFront = state_.TexturePanel == kIlluminationPanel;

    // Step 1: both texture lists on the row of the page in front.
    auto alignLists = [&](bool mark) {
        if (!transFront && !illumFront) return true;
        const TintPageControls& lead = transFront ? trans : illum;
        const TintPageControls& other = transFront ? illum : trans;
        const int row = lead.texturelist->ListIndex();
        if (mark && (row < 0 || row >= other.texturelist->ListCount())) return false;
        other.texturelist->SetListIndex(row);
        if (mark) other.texturelist->SetChecked(row, true);
        return true;
    };
    auto blank = [&] {
        alignLists(false);
        BlankPage(trans, kTransparencyPage);
        BlankPage(illum, kIlluminationPage);
    };
    if (WhichTexture == -1 || !alignLists(true)) {
        blank();
        return {};
    }

    // Step 2: the view textures of every record.
    TextureUploads& uploads = TextureUploadsOf(View());
    uploads.UploadAll(View(), state_);

    const bool valid = WhichTexture >= 0 && WhichTexture < state_.TextureCount() &&
                       WhichTexture < trans.texturelist->ListCount() && WhichTexture < illum.texturelist->ListCount();
    RefusalText refusal;
    if (!valid) {
        blank();
    } else {
        const Texture& texture = state_.Textures[static_cast<size_t>(WhichTexture)];
        const QImage picture = PagePicture(uploads, texture, state_.ProjectFolder, &refusal);
        FillPage(trans, kTransparencyPage, WhichTexture, texture, picture);
        FillPage(illum, kIlluminationPage, WhichTexture, texture, picture);
    }
    uploads.ReportMissing();
    return refusal;
}

// ---------------------------------------------------------------- hardpoint

void Refreshers::BlankHardpoint() {
    frmhardpoint& w = *main_.hardpointWindow;
    w.hardpointlist->SetListIndex(-1);
    Enable<QWidget>({w.hardpointtypetext, w.hpdeletebut, w.hpsetfacebut, w.hpsetvertexbut}, false);
    BlankBoxes<Hardpoint>();
    w.hardpointtypetext->SetListIndex(-1);
    w.hardpointlist->SetAllSelected(false);
}

void Refreshers::HardpointScreens(int32_t WhichMesh, int32_t WhichHardpoint) {
    frmhardpoint& w = *main_.hardpointWindow;
    auto blank = [this] { BlankHardpoint(); };
    if (WhichHardpoint == -1) return blank();

    Enable<QWidget>({w.hardpointtypetext, w.hpdeletebut, w.hpsetfacebut, w.hpsetvertexbut}, true);
    EnableBoxes<Hardpoint>(true);
    const Hardpoint* found = HardpointAt(state_, CurrentItem{.Mesh = WhichMesh, .Item = WhichHardpoint});
    if (!found) return blank();
    const Hardpoint& hardpoint = *found;
    // A type from outside the list (a file may hold any Long) shows with no
    // row chosen; the hardpoint is shown all the same.
    w.hardpointtypetext->SetListIndex(TypeListRow(hardpoint.HardpointType, w.hardpointtypetext->ListCount()));
    ShowBoxes(hardpoint);
    SelectItemRow(*w.hardpointlist, RowKind::HardpointRow, WhichMesh, WhichHardpoint);
}

// ---------------------------------------------------------------- engine glow

void Refreshers::BlankEngineGlow() {
    frmengineglow& w = *main_.engineglowWindow;
    w.engineglowlist->SetListIndex(-1);
    SetEnabled(EngineGlowControls(w), false);
    BlankBoxes<EngineGlow>();
    w.engineglowlist->SetAllSelected(false);
}

void Refreshers::EngineGlowScreens(int32_t WhichMesh, int32_t WhichEngineGlow) {
    frmengineglow& w = *main_.engineglowWindow;
    auto blank = [this] { BlankEngineGlow(); };
    if (WhichEngineGlow == -1) return blank();

    SetEnabled(EngineGlowControls(w), true);
    EnableBoxes<EngineGlow>(true);
    const EngineGlow* found = EngineGlowAt(state_, CurrentItem{.Mesh = WhichMesh, .Item = WhichEngineGlow});
    if (!found) return blank();
    const EngineGlow& glow = *found;
    ShowBoxes(glow);
    // The swatches take the colours back from the boxes just written.
    auto swatch = [](ui::TextBox* r, ui::TextBox* g, ui::TextBox* b) -> std::optional<int> {
        const auto red = ParseValue<uint8_t>(r->Text());
        const auto green = ParseValue<uint8_t>(g->Text());
        const auto blue = ParseValue<uint8_t>(b->Text());
        if (!red || !green || !blue) return std::nullopt;
        return ui::RGB(*red, *green, *blue);
    };
    const auto inner = swatch(w.Reginnertext, w.Geginnertext, w.Beginnertext);
    const auto outer = swatch(w.Regoutertext, w.Gegoutertext, w.Begoutertext);
    if (!inner || !outer) return blank();
    w.eginnerdisplay->SetBackColor(*inner);
    w.egouterdisplay->SetBackColor(*outer);
    SelectItemRow(*w.engineglowlist, RowKind::EngineGlowRow, WhichMesh, WhichEngineGlow);
}

// ---------------------------------------------------------------- face

void Refreshers::BlankFace() {
    frmgeometry& g = *main_.geometryWindow;
    BlankBoxes<Face>();
    SetEnabled(FaceControls(g), false);
    for (ui::ListBox* list : g.VertexLists()) list->Clear();
    g.texturelist->SetListIndex(-1);
    g.texturepreview->SetPicture(QImage());
    g.textureviewer->SetPicture(QImage());
    BlankCorner();
}

void Refreshers::FaceScreens(int32_t WhichMesh, int32_t WhichLOD, int32_t WhichFace) {
    if (WhichFace == -1) return BlankFace();
    ShowFace(WhichMesh, WhichLOD, WhichFace, CurrentRowItem(*main_.geometryWindow->Xvertexlist, RowKind::VertexRow),
             FaceFollow::MeshAndTexture);
}

void Refreshers::ShowFace(int32_t WhichMesh, int32_t WhichLOD, int32_t WhichFace, const std::optional<ListRow>& corner,
                          FaceFollow follow) {
    frmgeometry& g = *main_.geometryWindow;
    frmtexture& w = *main_.textureWindow;
    auto blank = [this] { BlankFace(); };

    EnableBoxes<Face>(true);
    SetEnabled(FaceControls(g), true);
    const Face* face = FaceAt(state_.Meshes, WhichMesh, WhichLOD, WhichFace);
    if (!face) return blank();
    ShowBoxes(*face);
    if (FlightGroupsOn(*face))
        g.fgonop->SetValue(true);
    else
        g.fgoffop->SetValue(true);
    g.texturepreview->SetPicture(QImage());
    g.textureviewer->SetPicture(QImage());
    g.texturelist->SetListIndex(-1);

    const auto followed = FollowTexture(*face, state_.FlightGroupSlot);
    if (!followed) return blank();
    TextureUploads& uploads = TextureUploadsOf(View());
    for (int32_t i = 0; i < state_.TextureCount(); ++i) {
        // TextureScreens may change the records' view textures, never the
        // list of records or their names.
        const std::string fileName = state_.Textures[static_cast<size_t>(i)].FileName;
        if (fileName != followed->Name) continue;
        if (followed->ShowPicture) {
            // A bitmap that cannot be used shows as the placeholder; the face
            // panel goes on and the user is told once.
            const QImage picture = uploads.Load(g.texturelist->Path(), fileName).picture;
            g.texturepreview->SetPicture(picture);
            g.textureviewer->SetPicture(picture);
        }
        if (follow == FaceFollow::MeshAndTexture) {
            if (i >= w.trans.texturelist->ListCount() || i >= w.illum.texturelist->ListCount()) return blank();
            w.trans.texturelist->SetListIndex(i);
            w.illum.texturelist->SetListIndex(i);
            TextureScreens(i);
        }
        int32_t found = -1;
        for (int32_t r = 0; r < g.texturelist->ListCount() && found < 0; ++r)
            if (g.texturelist->List(r) == fileName) found = r;
        if (found >= 0) {
            g.texturelist->SetSelected(found, true);
            g.texturelist->SetListIndex(found);
        }
    }

    if (follow == FaceFollow::MeshAndTexture) {
        if (WhichMesh >= g.meshlist->ListCount()) return blank();
        // The face's mesh becomes the current mesh, shown in its panel as it
        // is now (an edit of its faces moves its centre).
        if (ShowMeshPanel(WhichMesh, WhichLOD) == MeshPanel::Failed) BlankMeshPanel();
        g.meshlist->SetListIndex(WhichMesh);
        // And its row facelist's current row, when the list has it (the
        // vertex level shows the current corner's face).
        const std::optional<ListRow> current = CurrentRowItem(*g.facelist, RowKind::FaceRow);
        if (!current || current->Mesh != WhichMesh || current->Item != WhichFace) {
            const int32_t row = FindListRow(
                g.facelist->ListCount(), [&](int32_t i) { return RowText(*g.facelist, i); }, RowKind::FaceRow,
                WhichMesh, WhichFace);
            if (row >= 0) g.facelist->SetListIndex(row);
        }
    }

    VertexListFill corners = VertexListRows(state_, WhichLOD);
    const auto& lists = g.VertexLists();
    for (size_t l = 0; l < lists.size(); ++l) Fill(*lists[l], std::move(corners.Rows[l]), &corners.Selected);
    uploads.ReportMissing();

    const int32_t cornerRow = KeptCurrentRow(*g.Xvertexlist, RowKind::VertexRow, corner);
    if (cornerRow < 0) return BlankCorner();
    ShowCornerRow(cornerRow);
}

}  // namespace mirvak
