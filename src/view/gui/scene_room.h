// The room of a build of the view's scene: what a build asks
// CXXX::RoomForScene for (SceneAsk), and the room it is given (SceneRoom),
// which CXXX::CreateCall builds in. A change of what the view shows is
// counted there before it is made, or refused; EndEdit asks there for the
// kinds of change whose scene step shows another scene.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/current_item.h"
#include "view/scene_need.h"

namespace mirvak {

class CXXX;

// A change of what the view shows refused for want of memory, in words that
// need none (CXXX::RoomForScene).
inline constexpr const char* kViewNotChanged = "The view was not changed: there is not enough memory.";
// A context made anew with no room for its scene (CXXX::ContextMadeAnew):
// the view shows none.
inline constexpr const char* kViewShowsNothing =
    "The view shows nothing: there is not enough memory to draw the model.";
// The title of its warning where no control of the user's asked for the
// change: the view window's caption.
inline constexpr const char* kViewTitle = "Display";

// How a refusal for want of room is told: a warning titled Title that
// opens with NotChanged before the need it names ("The view was not
// changed. It needs about ..."), or, when even the count finds no memory,
// NoMemory alone. ByTheCaller: RoomForScene tells nothing, the caller does
// (a renewed context), or there is nothing to tell (a release that changed
// neither the selection nor a current row; the windows shown again after a
// want of memory the user is told of already).
struct SceneRefusal {
    std::string Title = kViewTitle;
    const char* NotChanged = "The view was not changed";
    const char* NoMemory = kViewNotChanged;
    bool ByTheCaller = false;
};

// What a build of the scene asks CXXX::RoomForScene for. Most changes need
// only What, the refusal's Title and a TakeBack; the rest says what the
// change will be when the room is asked for before it is made, and how it
// shows.
struct SceneAsk {
    enum class Build {
        // What the view shows changes (the modes, the zoom, the selection,
        // the colours, a mesh's visibility or LOD distance, the texture
        // panel, a preview, a new context): the lists it would compile are
        // counted, and the change refused when they do not fit.
        Shown,
        // The command counted what the view then compiles in its own
        // estimate before it changed anything (ShownBytes, RedrawBytes,
        // model/staged_model.h), or the build compiles none of the kept
        // lists, list 3 alone (a tool window in front, the transformation
        // preview, the engine glows selected). Only what the change brings
        // into the view beside the lists is counted: the engine glows'
        // overlay (CXXX::OverlayNeed) and the driver's programs for a kind
        // of drawing new to the context (CXXX::ProgramNeed). Where lists
        // are left to the next build (an earlier change's, or a context
        // made anew), it is counted as Shown.
        Counted,
    };
    Build What = Build::Shown;

    // Asked before the change is made: what it will set, counted in the
    // state's place (nullopt: the state's own, the change made already and
    // put back by TakeBack when refused). The modes (a press in the state
    // it sets sets nothing); the current mesh, face and corner the geometry
    // window's lists will show (a LOD button, LODSwitchCurrent); the tool
    // window brought to the front.
    std::optional<ViewModes> Modes{};
    std::optional<CurrentGeometry> Current{};
    std::optional<ToolWindowValue> Tool{};

    // How the change shows. ThroughKeptLists: made in the state, it shows
    // only through what the kept lists draw (a mesh's visibility or LOD
    // distance, a texture's colour entries), never list 3's own drawing:
    // where the scene then compiles no list its frame draws what the frame
    // shown now draws (CXXX::CompilesNoList). Redrawn: the meshes (ascending)
    // whose faces the change will move or give other textures, every list of
    // theirs counted as compiled anew; RedrawnMoved: they only move, each new
    // list taking the memory the old one lets go of (one drawn textured with
    // some of its own beside, MovedListBytesTextured). SameDrawing: the build
    // draws what the last one drew, moved (the transformation preview's own
    // rebuild): no driver's programs to count.
    bool ThroughKeptLists = false;
    std::vector<int32_t> Redrawn{};
    bool RedrawnMoved = false;
    bool SameDrawing = false;

    // What the change takes besides the scene (the rows a selection's
    // refreshers write): at most, counted without a walk of the faces, and
    // as it will be, counted only when the room does not hold the most.
    uint64_t BesidesAtMost = 0;
    std::function<uint64_t()> Besides{};

    SceneRefusal Refusal{};
    // The one way a refused change is put back: run by RoomForScene when it
    // refuses, before the warning opens, so that the windows show the model
    // as it is while the warning is up. It puts back, taking no memory, what
    // the change made of the state and the control the user changed (a
    // change asked for before it was made: the control alone, a box's text,
    // a toolbar's buttons). Empty: nothing to put back. Set once the ask is
    // made, never inside its braces: a copy that runs out of memory there,
    // after Refusal, has the compiler (GCC 12) free Refusal's strings twice.
    std::function<void()> TakeBack{};
};

// The room a build of the scene was given, what CXXX::CreateCall builds in:
// only CXXX::RoomForScene and CXXX::RoomForAnyScene make one (every build,
// Draw's preview rebuild included, asks; a zoom within the LOD distances
// builds nothing). The build tells it as a fault (category "mirvak.scene")
// when it compiles a list nothing counted: in a room Counted by its
// command, lists an earlier change left or a context made anew lacks; in
// one the count found to compile no list, any.
class SceneRoom {
public:
    SceneAsk::Build What() const { return what_; }
    // The count found the build compiles no kept list.
    bool CompilesNoList() const { return noList_; }

private:
    friend class CXXX;
    explicit SceneRoom(SceneAsk::Build what, bool noList = false) : what_(what), noList_(noList) {}
    SceneAsk::Build what_;
    bool noList_;
};

}  // namespace mirvak
