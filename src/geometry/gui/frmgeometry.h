// The geometry tool window: the mesh, face and vertex lists and value boxes
// on the geometry panel, the texture-mapping controls on the texture panel.
// The two panels lie on top of each other; the panel toolbar brings one to
// the front. The display toolbar shows one of the three control sets (mesh,
// face, vertex); at design the mesh set is shown, the face and vertex sets of
// the geometry panel are hidden and every control of the texture panel is
// shown.
#pragma once

#include <array>

#include "app/gui/tool_window.h"
#include "ui/controls.h"
#include "ui/list_box.h"
#include "ui/text_box.h"
#include "ui/units.h"

namespace mirvak {

namespace ui {
class FileListBox;
class ImageBox;
class PictureBox;
}  // namespace ui

// Back colours of the value boxes, by kind.
inline constexpr int kPositionColour = ui::RGB(255, 255, 192);
inline constexpr int kAngleColour = ui::RGB(192, 255, 255);
inline constexpr int kScaleColour = ui::RGB(192, 192, 255);
inline constexpr int kLodDistanceColour = ui::RGB(192, 255, 192);
inline constexpr int kNormalColour = ui::RGB(255, 192, 255);
inline constexpr int kTexCoordColour = ui::RGB(255, 192, 192);
inline constexpr int kSoftwareVectorColour = ui::RGB(255, 224, 192);

class frmgeometry : public ToolWindowForm {
public:
    explicit frmgeometry(State& state, QWidget* parent = nullptr);

    // The eight vertex lists, which share their rows and one row index:
    // Xvertexlist, Yvertexlist, Zvertexlist, Ivertnormlist, Jvertnormlist,
    // Kvertnormlist, Ucoordlist, Vcoordlist (geometry/gui/vertex_panel.h).
    std::array<ui::ListBox*, 8> VertexLists() const {
        return {Xvertexlist,   Yvertexlist,   Zvertexlist, Ivertnormlist,
                Jvertnormlist, Kvertnormlist, Ucoordlist,  Vcoordlist};
    }

    // Frames.
    ui::Frame* geometryframe;     // fills the client area
    ui::Frame* geometrysubframe;  // geometry panel
    ui::Frame* texturesubframe;   // texture panel
    ui::Frame* stitchframe;       // in texturesubframe
    ui::Frame* fgframe;           // in texturesubframe

    // Geometry panel, mesh set.
    ui::ListBox* meshlist;
    ui::CommandButton* meshassignbut;
    ui::CommandButton* meshdeletebut;
    ui::CheckBox* meshvisiblecheck;
    ui::TextBox* Xmeshtext;
    ui::TextBox* Ymeshtext;
    ui::TextBox* Zmeshtext;
    ui::TextBox* Xmeshangletext;
    ui::TextBox* Ymeshangletext;
    ui::TextBox* Zmeshangletext;
    ui::TextBox* Xmeshsizetext;
    ui::TextBox* Ymeshsizetext;
    ui::TextBox* Zmeshsizetext;
    ui::TextBox* meshloddisttext;

    // Geometry panel, face set.
    ui::ListBox* facelist;
    ui::CommandButton* faceassignbut;
    ui::CommandButton* facedeletebut;
    ui::CommandButton* normalflipbut;
    ui::TextBox* Xfacetext;
    ui::TextBox* Yfacetext;
    ui::TextBox* Zfacetext;
    ui::TextBox* Xfaceangletext;
    ui::TextBox* Yfaceangletext;
    ui::TextBox* Zfaceangletext;
    ui::TextBox* Xfacesizetext;
    ui::TextBox* Yfacesizetext;
    ui::TextBox* Zfacesizetext;
    ui::TextBox* Ifacenormtext;
    ui::TextBox* Jfacenormtext;
    ui::TextBox* Kfacenormtext;

    // Geometry panel, vertex set.
    ui::ListBox* Xvertexlist;
    ui::ListBox* Yvertexlist;
    ui::ListBox* Zvertexlist;
    ui::ListBox* Ivertnormlist;
    ui::ListBox* Jvertnormlist;
    ui::ListBox* Kvertnormlist;
    ui::TextBox* Xvertextext;
    ui::TextBox* Yvertextext;
    ui::TextBox* Zvertextext;
    ui::TextBox* Ivertnormtext;
    ui::TextBox* Jvertnormtext;
    ui::TextBox* Kvertnormtext;

    // Texture panel, vertex set.
    ui::ListBox* Ucoordlist;
    ui::ListBox* Vcoordlist;
    ui::TextBox* Ucoordtext;
    ui::TextBox* Vcoordtext;

    // Texture panel, face set.
    ui::PictureBox* textureviewer;
    ui::ImageBox* texturepreview;
    ui::FileListBox* texturelist;
    ui::OptionButton* fgoffop;
    ui::OptionButton* fgonop;
    ui::OptionButton* redfgsel;     // in fgframe
    ui::OptionButton* yellowfgsel;  // in fgframe
    ui::OptionButton* bluefgsel;    // in fgframe
    ui::OptionButton* greenfgsel;   // in fgframe
    ui::TextBox* X1vectortext;
    ui::TextBox* Y1vectortext;
    ui::TextBox* Z1vectortext;
    ui::TextBox* X2vectortext;
    ui::TextBox* Y2vectortext;
    ui::TextBox* Z2vectortext;
    ui::CommandButton* texhflipbut;
    ui::CommandButton* texvflipbut;
    ui::CommandButton* texcrotatebut;
    ui::CommandButton* texccrotatebut;
    ui::CommandButton* texzoominbut;
    ui::CommandButton* texzoomoutbut;
    ui::CommandButton* topstitchbut;    // in stitchframe
    ui::CommandButton* frontstitchbut;  // in stitchframe
    ui::CommandButton* sidestitchbut;   // in stitchframe
};

}  // namespace mirvak
