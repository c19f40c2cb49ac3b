// The room of a build of the view's scene: what a build asks
// CXXX::RoomForScene for (SceneAsk), and the room it is given (SceneRoom),
// which CXXX::CreateCall builds in. Every build of the scene has its room
// through that function (a selection, where the memory holds the most any
// scene of the state's modes can take, through CXXX::RoomForAnyScene, which
// counts nothing): a change of what the view shows is counted there before
// it is made, or refused; the handlers' steps (EndEdit) ask there for the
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

// What a change of what the view shows refused for want of room tells: the
// sentence its warning opens with, before the need it names ("The view was
// not changed. It needs about ..."), and its whole warning in words that
// need no memory, for when even the count finds none.
struct SceneRefusal {
    const char* NotChanged = "The view was not changed";
    const char* NoMemory = kViewNotChanged;
};

// What a build of the scene asks CXXX::RoomForScene for, the path by
// which every build has its room: what it draws, and for a change of what
// the view shows how it is counted and told.
struct SceneAsk {
    enum class Build {
        // What the view shows changes (the modes, the zoom, the selection,
        // the colours, a mesh's visibility or LOD distance, the texture
        // panel, a texture's preview, a new context): the lists it would
        // compile are counted against the room, and the change refused when
        // they do not fit.
        Shown,
        // The model changed: the command counted what the view then compiles
        // in its own estimate before it changed anything (ShownBytes,
        // RedrawBytes, model/staged_model.h), or draws anew in place of
        // their lists meshes that draw no more than they did (a tool's move
        // of the model; the boxes' moves count theirs as Shown, Redrawn).
        // Where an earlier change left lists to the next build
        // (CXXX::SceneChangedWithoutBuild), or the view's context was made
        // anew without them, that build compiles them too: the
        // ask is then counted as Shown, the command's lists with those left,
        // against the room its change left; refused, the change stands and
        // the view shows what it showed until a build with room for them. A
        // build given its room as Counted that compiles lists an earlier
        // change left is told as a fault (category "mirvak.scene").
        Counted,
        // Nothing the kept lists draw changes (a tool window in front, the
        // transformation preview, the engine glows selected): the build
        // compiles list 3 alone, which the reserve holds but for the engine
        // glows' overlay coming into the view, counted (CXXX::OverlayNeed).
        // Where an earlier change
        // left lists to the next build
        // (CXXX::SceneChangedWithoutBuild), that build compiles them: the ask
        // is then counted as Shown, with the state's modes. A build given its
        // room as Kept that compiles a list after all is told as a fault
        // (category "mirvak.scene").
        Kept,
    };
    Build What = Build::Shown;
    // The modes the change will set, counted in the state's place before
    // it is made (the state's own: a press in the state it sets); nullopt:
    // the state's own, the change already made in it (and taken back by its
    // maker when refused), or made in what no mode holds (the drawing
    // options, list 3's own).
    std::optional<ViewModes> Modes{};
    // The current mesh, face and corner the change will make current in the
    // geometry window's lists (a LOD button settles them, LODSwitchCurrent),
    // counted in place of those the lists hold before it is made; nullopt:
    // the lists' own.
    std::optional<CurrentGeometry> Current{};
    // The tool window the change will bring to the front, whose overlay is
    // counted in the state's place before it is made; nullopt: the state's.
    std::optional<ToolWindowValue> Tool{};
    // The build draws what the last build drew, moved (the transformation
    // preview's own rebuild, each frame): no kind of drawing new to the
    // view's context, whose driver's programs it need not count
    // (CXXX::ProgramNeed), nor walk the windows to name its kind.
    bool SameDrawing = false;
    // A change made in the state (no Modes) that shows only through what the
    // kept lists draw, which their keys hold (a mesh's visibility or LOD
    // distance: whether its faces are drawn; a texture's colour entries: the
    // opacity its faces preview), never through list 3's own drawing (as the
    // drawing options do). Where the scene of the state then compiles no
    // list, its frame draws what the frame shown now draws
    // (CXXX::CompilesNoList), as a press in the state it sets does.
    bool ThroughKeptLists = false;
    // The meshes whose faces the change will move or give other textures
    // once given its room (a box's move, turn or scale, a texture assigned,
    // asked for before the change is made), ascending: every list of theirs
    // the scene calls is counted as compiled anew, as a change of what the
    // view shows.
    std::vector<int32_t> Redrawn{};
    // Those meshes' faces only move (a box's move, turn or scale): each
    // list of theirs compiled anew holds what the one it replaces holds, in
    // pieces of the same sizes, which take the memory the build let the old
    // one go of first; what the old ones hold is counted as let go of, but
    // for a list a mesh the change leaves calls too. Otherwise (a texture
    // assigned) their lists are counted whole, what the old hold no room.
    bool RedrawnMoved = false;
    // The title of the warning of a refusal.
    std::string Title = kViewTitle;
    // What the change takes besides the scene (the rows a selection's
    // refreshers write): at most, counted without a walk of the faces, and
    // as it will be, counted only when the room does not hold the most (and
    // alone where the scene compiles no list).
    uint64_t BesidesAtMost = 0;
    std::function<uint64_t()> Besides{};
    SceneRefusal Refusal{};
    // Who tells the user of a refusal.
    enum class Told {
        // CXXX::RoomForScene, in a warning titled Title, in the words of
        // Refusal.
        InAWarning,
        // Not RoomForScene: the caller tells what there is to tell once the
        // room is refused (a renewed context, through
        // ui::GuardNote::WantOfMemoryUntold), or there is nothing to tell (a release
        // over a list that changed neither the selection nor a current row,
        // whose steps would show nothing new), or the user is told of the
        // want of memory already (the windows shown again after it, an
        // import taken back).
        ByTheCaller,
    };
    Told WhenRefused = Told::InAWarning;
};

// The room a build of the scene was given, what CXXX::CreateCall builds in:
// made by CXXX::RoomForScene, as an ask says, and by
// CXXX::RoomForAnyScene, which gives one only where the memory holds the
// most any scene of the state's modes can take; no other function makes
// one (every build, Draw's preview rebuild included, asks RoomForScene; a
// zoom within the LOD distances builds nothing).
class SceneRoom {
public:
    SceneAsk::Build What() const { return what_; }

private:
    friend class CXXX;
    explicit SceneRoom(SceneAsk::Build what) : what_(what) {}
    SceneAsk::Build what_;
};

}  // namespace mirvak
