// The panel oracle of the window tests: what every shown tool window's
// controls show (box texts, enabled states, list rows with their selection,
// current row and check marks, combo rows, check and option states, bar
// values, pictures and swatch colours), read by control name; the refreshers
// run anew for the current items as the lists hold them, on the same
// windows; and the differences between two readings, each naming its
// control. A window that shows the model reads the same before and after the
// fresh refresh. Beside it, the lists whose selected rows have no current
// row shown in their panel; the texture pages' level and tolerance bars and
// boxes, which show the colour entry the user picked (no refresher shows it
// again), against that entry; and the model passes' oracle, which a fresh
// refresh cannot be (it shows the same stale model): what the rounding pass
// and a bounds pass run again would change in the model.
#pragma once

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/gui/current_items.h"
#include "app/gui/frmmirvak.h"
#include "app/gui/refreshers.h"
#include "app/gui/tool_window.h"
#include "geometry/gui/frmgeometry.h"
#include "hardpoint/gui/frmengineglow.h"
#include "hardpoint/gui/frmhardpoint.h"
#include "model/bitmap_file.h"
#include "model/bounds.h"
#include "model/list_rows.h"
#include "model/rounding.h"
#include "model/value_text.h"
#include "panels/panel_rows.h"
#include "texture/gui/frmtexture.h"
#include "texture/tint_page.h"
#include "ui/controls.h"
#include "ui/file_list_box.h"
#include "ui/list_box.h"
#include "ui/picture_box.h"
#include "ui/text_box.h"

namespace mirvak::paneloracle {

// An 8 x 8 bitmap of four colours in stripes.
inline std::vector<uint8_t> StripedBitmap(uint8_t tint) {
    std::array<uint8_t, 1024> palette{};
    for (int i = 0; i < 4; ++i) {
        palette[static_cast<size_t>(4 * i)] = static_cast<uint8_t>(40 * i + tint);
        palette[static_cast<size_t>(4 * i + 1)] = static_cast<uint8_t>(200 - 40 * i);
        palette[static_cast<size_t>(4 * i + 2)] = tint;
    }
    std::vector<uint8_t> pixels(64);
    for (size_t p = 0; p < pixels.size(); ++p) pixels[p] = static_cast<uint8_t>((p % 8) / 2);
    return EncodeTextureBitmap(8, 8, palette, pixels);
}

// Control name ("frmgeometry.Xfacetext") -> what it shows.
using PanelView = std::map<std::string, std::string>;

// A picture's content, as a short text: its size and a hash of its pixels.
inline std::string PictureText(const QImage& image) {
    if (image.isNull()) return "none";
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const uint8_t*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width() * 4; ++x) hash = (hash ^ line[x]) * 1099511628211ull;
    }
    return std::to_string(pixels.width()) + "x" + std::to_string(pixels.height()) + "#" + std::to_string(hash);
}

inline std::string ListText(const ui::ListBox& list) {
    std::string text = "current " + std::to_string(list.ListIndex()) + " rows [";
    for (int i = 0; i < list.ListCount(); ++i) {
        if (i > 0) text += ", ";
        text += list.List(i);
        if (list.Selected(i)) text += " (selected)";
        if (list.Style() == ui::ListBox::ListStyle::Checkbox && list.Checked(i)) text += " (ticked)";
    }
    return text + "]";
}

// What the user sets on these controls is a choice not yet made into the
// model, which no refresher reads back: the bitmap highlighted in the
// geometry window's file list and its preview (double-click assigns it),
// and on the texture pages the colour entries picked in the three colour
// lists with the level and tolerance editors showing the picked entry, the
// zoom and the colour on offer under the pointer, and the marks the picked
// entries draw over the viewer's picture.
inline bool HoldsUserChoice(const std::string& window, const std::string& control) {
    if (window == "frmgeometry") return control == "texturelist" || control == "texturepreview";
    if (window != "frmtexture") return false;
    for (const char* page : {"trans", "illum"})
        for (const char* part : {"redtintlist", "greentintlist", "bluetintlist", "tintzoom", "tintdisplay",
                                 "opacitytext", "opacitybar", "opacitydisplay", "brightnesstext", "brightnessbar",
                                 "brightnessdisplay", "colortolerancetext", "colortolerancebar"})
            if (control == std::string(page) + part) return true;
    return false;
}

// What one control shows.
inline std::string ControlText(QWidget* w, bool userChoice) {
    if (userChoice) {
        // Only the rows of a colour list are the model's.
        std::string text = "(the user's choice)";
        if (auto* list = dynamic_cast<ui::ListBox*>(w); list && !dynamic_cast<ui::FileListBox*>(list)) {
            text += " rows [";
            for (int i = 0; i < list->ListCount(); ++i) text += (i > 0 ? ", " : "") + list->List(i);
            text += "]";
        }
        return text;
    }
    std::string text = w->isEnabled() ? "enabled" : "disabled";
    if (auto* box = dynamic_cast<ui::TextBox*>(w)) return text + " \"" + box->Text() + "\"";
    if (auto* list = dynamic_cast<ui::ListBox*>(w)) return text + " " + ListText(*list);
    if (auto* combo = dynamic_cast<ui::ComboBox*>(w))
        return text + " row " + std::to_string(combo->ListIndex()) + " \"" + combo->Text() + "\"";
    if (auto* check = dynamic_cast<ui::CheckBox*>(w)) return text + " value " + std::to_string(check->Value());
    if (auto* option = dynamic_cast<ui::OptionButton*>(w)) return text + (option->Value() ? " set" : " clear");
    if (auto* bar = dynamic_cast<ui::HScrollBar*>(w)) return text + " value " + std::to_string(bar->Value());
    if (auto* picture = dynamic_cast<ui::PictureBox*>(w))
        return text + " colour " + std::to_string(picture->BackColor()) + " picture " + PictureText(picture->Picture());
    if (auto* image = dynamic_cast<ui::ImageBox*>(w)) return text + " picture " + PictureText(image->Picture());
    if (auto* label = dynamic_cast<ui::Label*>(w)) return text + " \"" + label->text().toStdString() + "\"";
    return text;
}

// Every named control of the tool windows shown (not hidden), also those
// of the selection levels and panels not in front: what they hold shows as
// soon as the user switches to them, with no refresh between.
inline PanelView ReadPanels(const frmmirvak& main) {
    PanelView view;
    for (ToolWindowForm* window : main.ToolWindows()) {
        if (!window->Shown()) continue;
        const std::string windowName = window->objectName().toStdString();
        for (QWidget* w : window->findChildren<QWidget*>()) {
            const std::string name = w->objectName().toStdString();
            if (name.empty()) continue;
            view[windowName + "." + name] = ControlText(w, HoldsUserChoice(windowName, name));
        }
    }
    return view;
}

// The differences of two readings, one line per control: "name: before ->
// after" (a control only one reading has shows "(not shown)" in the other).
inline std::vector<std::string> Differences(const PanelView& before, const PanelView& after) {
    std::vector<std::string> lines;
    auto line = [&](const std::string& name, const std::string& was, const std::string& is) {
        lines.push_back(name + ": " + was + "  ->  fresh: " + is);
    };
    for (const auto& [name, was] : before) {
        const auto found = after.find(name);
        if (found == after.end())
            line(name, was, "(not shown)");
        else if (found->second != was)
            line(name, was, found->second);
    }
    for (const auto& [name, is] : after)
        if (!before.count(name)) line(name, "(not shown)", is);
    return lines;
}

// The row of a list that names the item, -1 when none does (or for none).
inline int RowOf(const ui::ListBox& list, RowKind kind, const CurrentItem& item) {
    if (!item.Exists()) return -1;
    return FindListRow(
        list.ListCount(), [&](int32_t i) { return list.List(i); }, kind, item.Mesh, item.Item, item.Corner);
}

// The hardpoint or engine-glow list's selection by items, put back on its
// rows after they were written anew, with the current row.
struct ItemSelection {
    std::vector<CurrentItem> selected;
    CurrentItem current;
};
inline ItemSelection ReadItemSelection(const frmmirvak& main, ItemList list) {
    return {SelectedOf(main, list), CurrentOf(main, list)};
}
inline void PutItemSelection(ui::ListBox& rows, RowKind kind, const ItemSelection& items) {
    rows.SetAllSelected(false);
    for (const CurrentItem& item : items.selected)
        if (const int row = RowOf(rows, kind, item); row >= 0) rows.SetSelected(row, true);
    rows.SetListIndex(RowOf(rows, kind, items.current));
}

// Whether two items are the same mesh, face (or hardpoint, glow) and corner.
inline bool SameItem(const CurrentItem& a, const CurrentItem& b) {
    return a.Mesh == b.Mesh && a.Item == b.Item && a.Corner == b.Corner;
}

// Every refresher run anew for the items the lists hold now, at the current
// LOD: the mesh panel for meshlist's current mesh (which writes facelist,
// the vertex lists, hardpointlist and engineglowlist anew), the face panel
// and the vertex boxes for the current face and corner as the user holds
// them (where the mesh panel's refresh did not keep them, they are made
// current again in the rows written anew and shown, meshlist keeping its
// current mesh), the hardpoint and engine-glow lists given back their
// selection and current row (which live in those lists alone) with their
// panels, and the texture window for the texture of its current row. What
// the user holds in the lists is kept; everything the refreshers show is
// written again from the model.
inline void RefreshAfresh(frmmirvak& main) {
    Refreshers& refresh = *main.refreshers;
    frmgeometry& g = *main.geometryWindow;
    frmtexture& t = *main.textureWindow;
    const CurrentItems items = ReadCurrentItems(main);
    const ItemSelection hardpoints = ReadItemSelection(main, ItemList::Hardpoint);
    const ItemSelection glows = ReadItemSelection(main, ItemList::EngineGlow);
    const int meshRow = g.meshlist->ListIndex();
    const int transRow = t.trans.texturelist->ListIndex();
    const int illumRow = t.illum.texturelist->ListIndex();

    refresh.MeshScreens(items.Mesh.Mesh, items.LOD);
    if (!SameItem(CurrentOf(main, ItemList::Face), items.Face)) {
        const int row = RowOf(*g.facelist, RowKind::FaceRow, items.Face);
        g.facelist->SetListIndex(row);
        const CurrentItem face = row >= 0 ? items.Face : CurrentItem{};
        refresh.FaceScreens(face.Mesh, items.LOD, face.Item);
        g.meshlist->SetListIndex(meshRow);
    }
    if (!SameItem(CurrentOf(main, ItemList::Corner), items.Corner)) {
        const int row = RowOf(*g.Xvertexlist, RowKind::VertexRow, items.Corner);
        for (ui::ListBox* list : g.VertexLists()) list->SetListIndex(row);
        const CurrentItem corner = row >= 0 ? items.Corner : CurrentItem{};
        refresh.VertexScreens(corner.Mesh, items.LOD, corner.Item, corner.Corner);
    }

    PutItemSelection(*main.hardpointWindow->hardpointlist, RowKind::HardpointRow, hardpoints);
    const CurrentItem hardpoint = CurrentOf(main, ItemList::Hardpoint);
    refresh.HardpointScreens(hardpoint.Mesh, hardpoint.Item);
    PutItemSelection(*main.engineglowWindow->engineglowlist, RowKind::EngineGlowRow, glows);
    const CurrentItem glow = CurrentOf(main, ItemList::EngineGlow);
    refresh.EngineGlowScreens(glow.Mesh, glow.Item);

    t.trans.texturelist->SetListIndex(transRow);
    t.illum.texturelist->SetListIndex(illumRow);
    const bool illumFront = main.state.TexturePanel == kIlluminationPanel;
    const CurrentItems now = ReadCurrentItems(main);
    refresh.TextureScreens(illumFront ? now.IlluminationTexture : now.TransparencyTexture);
}

// The lists that have selected rows but no current row naming an item, or
// whose current item their panel does not show (its first value box
// disabled): facelist, the vertex lists, hardpointlist, engineglowlist.
inline std::vector<std::string> SelectionWithoutShownItem(const frmmirvak& main) {
    const frmgeometry& g = *main.geometryWindow;
    struct ListAndPanel {
        const char* name;
        ItemList list;
        const ui::ListBox* rows;
        const QWidget* panelBox;
    };
    const ListAndPanel lists[] = {
        {"facelist", ItemList::Face, g.facelist, g.Xfacetext},
        {"Xvertexlist", ItemList::Corner, g.Xvertexlist, g.Xvertextext},
        {"hardpointlist", ItemList::Hardpoint, main.hardpointWindow->hardpointlist, main.hardpointWindow->Xhptext},
        {"engineglowlist", ItemList::EngineGlow, main.engineglowWindow->engineglowlist, main.engineglowWindow->Xegtext},
    };
    std::vector<std::string> lines;
    for (const ListAndPanel& l : lists) {
        if (l.rows->SelCount() == 0) continue;
        const CurrentItem current = CurrentOf(main, l.list);
        if (!current.Exists())
            lines.push_back(std::string(l.name) + ": " + std::to_string(l.rows->SelCount()) +
                            " rows selected and no current row naming an item");
        else if (!l.panelBox->isEnabled())
            lines.push_back(std::string(l.name) + ": current row " + std::to_string(current.Row) +
                            " with its panel blank");
    }
    return lines;
}

// The texture pages' level and tolerance editors, their scroll bars and
// boxes, against the model: with a colour entry focused (the red list's
// current row, the lists holding a row for each entry of the page's
// texture) each bar is at the entry's value (the level bar where the level
// lies in its range), each box holds it (read as the box reads its text)
// and all four are enabled. The entry picked is the user's choice, which no
// refresher shows again (HoldsUserChoice); what its editors show of it is
// the model's. One line per control that shows otherwise.
inline std::vector<std::string> TintEditorsApart(const frmmirvak& main) {
    std::vector<std::string> lines;
    const CurrentItems items = ReadCurrentItems(main);
    for (const TintPageDescription* page : {&kTransparencyPage, &kIlluminationPage}) {
        const bool transparency = page->Kind == TintPageKind::Transparency;
        const int32_t texture = transparency ? items.TransparencyTexture : items.IlluminationTexture;
        const TintPageControls& c = main.textureWindow->Page(page->Kind);
        const int32_t focused = c.colours[0]->ListIndex();
        if (texture < 0 || texture >= main.state.TextureCount() || focused < 0) continue;
        const std::vector<TintEntry>& entries = page->Entries(main.state.Textures[static_cast<size_t>(texture)]);
        if (static_cast<size_t>(c.colours[0]->ListCount()) != entries.size() ||
            static_cast<size_t>(focused) >= entries.size())
            continue;
        const TintEntry& entry = entries[static_cast<size_t>(focused)];
        const auto check = [&](QWidget* control, int32_t shown, int32_t holds) {
            const std::string name = "frmtexture." + control->objectName().toStdString();
            if (shown != holds)
                lines.push_back(name + " shows " + std::to_string(shown) + ", and the focused colour entry holds " +
                                std::to_string(holds));
            if (!control->isEnabled()) lines.push_back(name + " is disabled with a colour entry focused");
        };
        const auto boxValue = [](const ui::TextBox& box) {
            const std::optional<int16_t> value = ParseValue<int16_t>(box.Text());
            return value ? int32_t{*value} : int32_t{-1};
        };
        if (entry.Level >= page->LevelMin && entry.Level <= page->LevelMax)
            check(c.levelbar, c.levelbar->Value(), entry.Level);
        check(c.leveltext, boxValue(*c.leveltext), entry.Level);
        check(c.tolerancebar, c.tolerancebar->Value(), entry.Tolerance);
        check(c.tolerancetext, boxValue(*c.tolerancetext), entry.Tolerance);
    }
    return lines;
}

// What the model's own passes would still change in the model a command
// left, which is what the whole steps of the command's kind make of it when
// the kind has every pass the command needs:
//  - the rounding pass changes no value: no corner, normal, U, V, software
//    vector, LOD distance, mesh vector, hardpoint or engine glow (a command
//    that writes a value without it, or moves corners without it, is found);
//  - a bounds pass run again moves no box or centre of a face or a level by
//    more than a unit of the fourth decimal (a command that moves corners
//    without it is found). The rounding after a bounds pass moves a centre
//    by up to that unit, and the box and centre of a face list fixed
//    without the rounding are the pass's own. The model's box and centre
//    are left out: a mesh's deletion keeps them, and the view its fit.
// One line per value found, naming it, at most `most` of each pass; empty
// when the passes would change nothing.
inline std::vector<std::string> ModelPassFindings(const State& state, size_t most = 4) {
    std::vector<Mesh> rounded = state.Meshes;
    RoundModel(rounded);
    State measured;
    measured.Meshes = state.Meshes;
    UpdateModelBounds(measured);
    std::vector<std::string> findings;
    size_t roundings = 0, measures = 0;
    const auto text = [](const Vector3& v) {
        return "(" + FormatValue(v.X) + ", " + FormatValue(v.Y) + ", " + FormatValue(v.Z) + ")";
    };
    const auto roundedAs = [&](const std::string& what, const Vector3& is, const Vector3& would) {
        if (!(is == would) && roundings++ < most)
            findings.push_back(what + " " + text(is) + ": the rounding pass makes it " + text(would));
    };
    const auto roundedValue = [&](const std::string& what, float is, float would) {
        roundedAs(what, {is, 0, 0}, {would, 0, 0});
    };
    const auto withinAUnit = [](float is, float fresh) {
        const double d = std::fabs(static_cast<double>(is) - static_cast<double>(fresh));
        return d <= 0.0001 + 4e-7 * std::max(1.0, std::fabs(static_cast<double>(fresh)));
    };
    const auto measuredAs = [&](const std::string& what, const Vector3& is, const Vector3& fresh) {
        if (!(withinAUnit(is.X, fresh.X) && withinAUnit(is.Y, fresh.Y) && withinAUnit(is.Z, fresh.Z)) &&
            measures++ < most)
            findings.push_back(what + " " + text(is) + ": a bounds pass makes it " + text(fresh));
    };
    for (size_t m = 0; m < state.Meshes.size(); ++m) {
        const Mesh& mesh = state.Meshes[m];
        const Mesh& r = rounded[m];
        const std::string meshName = "mesh " + std::to_string(m + 1);
        for (const auto& [name, field] :
             {std::pair{"hitzone centre", &Mesh::HitzoneCenter}, {"hitzone span", &Mesh::HitzoneSpan},
              {"hitzone minimum", &Mesh::HitzoneMin}, {"hitzone maximum", &Mesh::HitzoneMax},
              {"target point", &Mesh::TargetPoint}, {"pivot", &Mesh::Pivot}, {"rotation axis", &Mesh::RotationAxis},
              {"translation axis", &Mesh::TranslationAxis}, {"scale axis", &Mesh::ScaleAxis}})
            roundedAs(meshName + " " + name, mesh.*field, r.*field);
        for (size_t k = 0; k < mesh.Hardpoints.size(); ++k)
            roundedAs(meshName + " hardpoint " + std::to_string(k + 1), mesh.Hardpoints[k].Position,
                      r.Hardpoints[k].Position);
        for (size_t k = 0; k < mesh.EngineGlows.size(); ++k) {
            const EngineGlow& g = mesh.EngineGlows[k];
            const EngineGlow& rg = r.EngineGlows[k];
            const std::string glow = meshName + " engine glow " + std::to_string(k + 1);
            roundedAs(glow + " position", g.Position, rg.Position);
            roundedAs(glow + " size", {g.Width, g.Height, g.Length}, {rg.Width, rg.Height, rg.Length});
            for (const auto& [name, field] : {std::pair{"direction 1", &EngineGlow::Direction1},
                                              {"direction 2", &EngineGlow::Direction2},
                                              {"direction 3", &EngineGlow::Direction3}})
                roundedAs(glow + " " + name, g.*field, rg.*field);
        }
        for (size_t l = 0; l < mesh.LODs.size(); ++l) {
            const MeshLOD& lod = mesh.LODs[l];
            const MeshLOD& rl = r.LODs[l];
            const MeshLOD& ml = measured.Meshes[m].LODs[l];
            const std::string lodName = meshName + " LOD " + std::to_string(l + 1);
            roundedValue(lodName + " distance", lod.LODDistance, rl.LODDistance);
            measuredAs(lodName + " centre", lod.Center, ml.Center);
            measuredAs(lodName + " box minimum", lod.BoundsMin, ml.BoundsMin);
            measuredAs(lodName + " box maximum", lod.BoundsMax, ml.BoundsMax);
            for (size_t f = 0; f < lod.Faces.size(); ++f) {
                const Face& face = lod.Faces[f];
                const Face& rf = rl.Faces[f];
                const Face& mf = ml.Faces[f];
                const std::string faceName = lodName + " face " + std::to_string(f + 1);
                roundedAs(faceName + " normal", face.Normal, rf.Normal);
                roundedAs(faceName + " software vector 1", face.SoftwareVector1, rf.SoftwareVector1);
                roundedAs(faceName + " software vector 2", face.SoftwareVector2, rf.SoftwareVector2);
                for (size_t c = 0; c < face.Vertices.size(); ++c) {
                    const FaceVertex& v = face.Vertices[c];
                    const FaceVertex& rv = rf.Vertices[c];
                    const std::string corner = faceName + " corner " + std::to_string(c + 1);
                    roundedAs(corner + " position", v.Position, rv.Position);
                    roundedAs(corner + " normal", v.Normal, rv.Normal);
                    roundedAs(corner + " U and V", {v.U, v.V, 0}, {rv.U, rv.V, 0});
                }
                measuredAs(faceName + " centre", face.Center, mf.Center);
                measuredAs(faceName + " box minimum", face.BoundsMin, mf.BoundsMin);
                measuredAs(faceName + " box maximum", face.BoundsMax, mf.BoundsMax);
            }
        }
    }
    return findings;
}

}  // namespace mirvak::paneloracle
