// The main window: a multiple-document window that holds every other window
// of the program, the menu bar, the display toolbar at the top and the panel
// toolbar at the bottom, and the refreshers of the tool windows. Its Load
// sets the start state and reads the options file; its Resize lays the child
// windows out; its QueryUnload asks before the program ends with unsaved
// changes. It is the view controller's host (view/gui/view_host.h).
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/face_drawing.h"
#include "app/gui/commands.h"
#include "model/state.h"
#include "ui/form.h"
#include "ui/toolbar.h"
#include "view/gui/scene_room.h"
#include "view/gui/view_host.h"
#include "view/scene_need.h"

class QAction;
class QMenu;

namespace mirvak {

class BitmapCache;
class frmrenderscreen;
class frmgeometry;
class frmtexture;
class frmhitzone;
class frmtransformation;
class frmhardpoint;
class frmengineglow;
class frmstatusbar;
class frmerrorlist;
class frmmeshchoice;
class ToolWindowForm;
class CXXX;
class Refreshers;
struct Options;

inline constexpr const char* kNoProjectCaption = "Mirvak v1.1 <none>";

// The unsaved-changes question asked before closing ("Quit?") and before
// open and new ("Continue?"). True: go on. Asks only when ModelChanged is
// kUnsavedChanges.
bool ConfirmUnsavedChanges(const State& state, const std::string& question);

class frmmirvak : public QMainWindow, public ViewHost {
    Q_OBJECT
public:
    // Builds the window with its menus, toolbars and child windows and runs
    // Load. Nothing is shown yet.
    frmmirvak(State& state, const std::string& startFolder, QWidget* parent = nullptr);
    ~frmmirvak() override;

    State& state;

    // The client area between the two toolbars.
    ui::MdiHost* mdi;

    // The child windows. Created hidden; only code shows them.
    frmrenderscreen* renderWindow;
    frmgeometry* geometryWindow;
    frmtexture* textureWindow;
    frmhitzone* hitzoneWindow;
    frmtransformation* transformationWindow;
    frmhardpoint* hardpointWindow;
    frmengineglow* engineglowWindow;
    frmstatusbar* statusbarWindow;
    frmerrorlist* errorlistWindow;
    frmmeshchoice* meshchoiceWindow;

    ui::Toolbar* dispbar;
    ui::Toolbar* propbar;

    // The refreshers of the tool windows, made with the windows; null only
    // where a benchmark takes them out of a handler's path. A test puts
    // recording ones in their place.
    std::unique_ptr<Refreshers> refreshers;

    // The help file the Help item opens (set by Load).
    std::string HelpFile;

    // The menus. The File, Calculate, Fix and Info menus' items are the
    // menu commands' (Commands, app/gui/commands.h), found by their object
    // names (Item).
    QMenu* filemenu;
    QMenu* calculatemenu;
    QMenu* fixmenu;

    QMenu* optionmenu;
    QMenu* colormenu;
    QAction* primaryselecttexmenu;
    QAction* primaryselectwiremenu;
    QAction* secondaryselecttexmenu;
    QAction* secondaryselectwiremenu;
    QAction* normalcolormenu;
    QAction* softvector1colormenu;
    QAction* softvector2colormenu;
    QAction* hitzonemeshcolormenu;
    QAction* hitzonetargetcolormenu;
    QAction* rotationaxiscolormenu;
    QAction* rotationaimcolormenu;
    QAction* rotationdegreecolormenu;
    // The twelve colour items in ColorIndex order.
    std::array<QAction*, kColorCount> ColorItems{};
    QMenu* drawingmenu;
    QMenu* facemenu;
    QAction* alldrawingmenu;
    QAction* frontdrawingmenu;
    QMenu* linemenu;
    QAction* aaonmenu;

    QMenu* infomenu;

    QAction* helpmenu;  // a menu-bar item without a submenu

    // The six tool windows in panel-toolbar order (propbar_index::Geometry to
    // EngineGlow).
    std::array<ToolWindowForm*, 6> ToolWindows() const;
    // A menu command's row with the item made from it.
    struct CommandItem {
        CommandRow row;
        QAction* item;
    };
    // Every menu command, in the order their items were added (each menu's
    // items in menu order).
    const std::vector<CommandItem>& Commands() const { return commands_; }
    // The item of the row with that object name; std::logic_error when no
    // row has it.
    QAction* Item(std::string_view name) const;
    // What the item of the row with that object name runs, run whether the
    // item is enabled or not; std::logic_error when no row has it.
    void RunCommand(std::string_view name);
    // Appends the row's item to the end of its menu, enabled unless the row
    // says Never, and binds it to the row's function. A row CommandRowFault
    // refuses is refused with std::logic_error, and no item is added.
    QAction* AddCommand(CommandRow row);
    // The items of the rows enabled when, in the order of Commands.
    std::vector<QAction*> ItemsEnabled(Enabled when) const;
    // The bitmaps as the view's texture uploads keep them, which the texture
    // panel and the texture window read theirs through: a file is read once
    // for every change of it, not for every click (app/gui/view_host.cpp).
    BitmapCache& KeptBitmaps();

    // Handlers.
    void Form_Load();
    void MDIForm_Resize();
    // The layout of Resize for a client area of w x h twips.
    void LayoutWindows(int w, int h);
    void propbar_ButtonClick(int index);
    void dispbar_ButtonClick(int index);
    // What a click on the toolbar button at index sets, without the
    // post-edit steps that end the click: the button pressed as the click
    // leaves it, with the others of its group; the mode; the windows, panels
    // and controls that show it (a tool window in front through its
    // ShowActive). New and open set their modes so and end once.
    void SetPanelMode(int index);
    void SetDisplayMode(int index);
    // The modes the state shows once the display toolbar button at index is
    // clicked (the button's group's mode; the mesh level's geometry panel
    // with it); the state's own for a button of no group.
    ViewModes ModesAfter(int index) const;
    // The display toolbar's grouped buttons pressed, and the geometry
    // window's controls of the selection level shown, as the state's modes
    // are: what a click that is refused leaves, and what the windows show
    // again after a want of memory (ShowModelAgain).
    void ShowDisplayModes();
    // The Options menu's items. A change of an option is kept: options.dat
    // is written with it first, and only then is it put in effect and the
    // scene rebuilt; when the file cannot be written (a write error, or a
    // want of memory anywhere before the change), the options stay as they
    // were and one message says why. A want of memory in the rebuild leaves
    // the change made and written, and the view is shown again as after any
    // command (EndEdit). No option touches the unsaved-changes mark.
    void ColorItem_Click(ColorIndex which);
    void alldrawingmenu_Click();
    void frontdrawingmenu_Click();
    void aaonmenu_Click();
    void helpmenu_Click();
    void modeldimmenu_Click();

    // The settings in effect: the twelve colours (the state's) and the
    // drawing options, which the scene is built with. The menu's three check
    // marks only show them: a mark the toolkit flipped for a change that was
    // then refused, or left flipped by a want of memory, never puts an
    // option in effect.
    Options CurrentOptions() const;
    // The settings put in effect as they are, and the marks showing them,
    // without a rebuild of the scene (takes no memory of the program's own).
    void PutOptionsInEffect(const Options& options);
    // The three check marks written from the options in effect: what every
    // change of an option leaves, refused or not, and what the windows show
    // again after a want of memory (ShowModelAgain).
    void ShowOptionsInEffect();

    // The scene step of the handlers' steps (EndEdit): rebuilds the scene in
    // the room the view controller gave it (CXXX::RoomForScene) through
    // CreateCallHook, which the view controller sets to its CreateCall when
    // it is made and clears when it goes (ControllerMade, ControllerGone);
    // nothing while no hook is set, nor for a room refused (nullopt) while
    // there is a view controller. Without one there is no room to give
    // (nullopt): tests record the rebuilds by wrapping the hook.
    void CreateCall(const std::optional<SceneRoom>& room);
    std::function<void(const std::optional<SceneRoom>&)> CreateCallHook;

    // The one view controller, once start-up has made it (it sets the hook
    // above and this pointer through ControllerMade, and clears them when it
    // goes).
    CXXX* ViewController = nullptr;

    // The view controller's host (app/gui/view_host.cpp).
    frmrenderscreen& RenderWindow() override;
    SceneInputs GatherSceneInputs(ViewControl& view) const override;
    DrawingOptions DrawingOptionsNow() const override;
    PreviewSwitches Preview() const override;
    ViewFrame Frame() const override;
    // SelectPicked (geometry/gui/selection_lists.h).
    void Picked(std::optional<PickedName> hit) override;
    void ControllerMade(CXXX& controller) override;
    void ControllerGone(CXXX& controller) override;

    // A model is there to work on: propbar, dispbar and the Enabled::WithModel
    // items ("save .KVZ" and the two OPT writers) enabled. Takes no memory
    // (an import runs it between its change and the mark).
    void EnableModelCommands();
    // None is (at start-up, and after new until an import): those disabled,
    // so that no tool window can be brought up to take input that acts on
    // nothing.
    void DisableModelCommands();
    // A project is open (after new and open): the Enabled::WithProject items
    // (the imports) enabled; they are disabled at start-up only.
    void EnableProjectCommands();

    // Shows the window maximised at the size of the screen's work area and
    // returns once the first layout is made, at the size the window keeps:
    // when the window system has shown the window (a window manager takes
    // the room of its frame from a maximised window only then), or after
    // kFirstShowWait at the size it has by then.
    void ShowMaximised();
    static constexpr int kFirstShowWait = 2000;  // milliseconds

signals:
    // The window has closed: the program ends.
    void Unloaded();

protected:
    // QueryUnload: asks ConfirmUnsavedChanges("Quit?").
    void closeEvent(QCloseEvent* event) override;
    // The first layout waits for the window's first exposure (see
    // ShowMaximised); the window's own window is watched for it.
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The drawing options in effect (CurrentOptions; the colours are the
    // state's).
    FaceDrawing facesInEffect_ = FaceDrawing::AllFaces;
    bool antialiasingInEffect_ = true;
    // The menus, with the items of the menu commands' tables (AddCommand).
    void BuildMenus();
    void BuildChildWindows();
    // Connects the tool windows' controls to their handlers: one Bind
    // function per handler file (src/<subsystem>/gui/).
    void BindHandlers();
    // The preview check boxes of the transformation window start and stop
    // the view controller's preview frames.
    void ConnectPreviewSwitches();
    void SetModelCommandsEnabled(bool enabled);
    void SetItemsEnabled(Enabled when, bool enabled);
    std::vector<CommandItem> commands_;
    // The window system shows the window: its size is the one it keeps.
    bool Exposed() const;
};

}  // namespace mirvak
