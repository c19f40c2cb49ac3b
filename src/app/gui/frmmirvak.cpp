#include "app/gui/frmmirvak.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

#include "app/gui/frmerrorlist.h"
#include "app/gui/frmstatusbar.h"
#include "app/gui/help_and_dimensions.h"
#include "app/gui/post_edit.h"
#include "app/gui/refreshers.h"
#include "app/gui/toolbars.h"
#include "app/gui/value_box.h"
#include "app/options_file.h"
#include "geometry/gui/face_panel.h"
#include "geometry/gui/frmgeometry.h"
#include "geometry/gui/frmmeshchoice.h"
#include "geometry/gui/mesh_choice.h"
#include "geometry/gui/mesh_panel.h"
#include "geometry/gui/selection_lists.h"
#include "geometry/gui/texture_panel.h"
#include "geometry/lod_switch.h"
#include "hardpoint/gui/engine_glow_window.h"
#include "hardpoint/gui/frmengineglow.h"
#include "hardpoint/gui/frmhardpoint.h"
#include "hardpoint/gui/hardpoint_window.h"
#include "hitzone/gui/frmhitzone.h"
#include "hitzone/gui/frmtransformation.h"
#include "hitzone/gui/hitzone_handlers.h"
#include "hitzone/gui/transformation_handlers.h"
#include "model/colour_value.h"
#include "opt/gui/opt_commands.h"
#include "opt/gui/opt_import.h"
#include "panels/panel_rows.h"
#include "project/gui/project_commands.h"
#include "texture/gui/frmtexture.h"
#include "texture/gui/tint_pages.h"
#include "tools/gui/mesh_import_commands.h"
#include "tools/gui/model_tools.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/program_icon.h"
#include "util/message_text.h"
#include "view/gui/cxxx.h"
#include "view/gui/frmrenderscreen.h"

namespace mirvak {

namespace {

namespace pb = propbar_index;

// The tool windows' width for a client area 15360 twips wide.
constexpr double kToolWindowRatio = 15360.0 / 6915.0;
// The view window's height over its width.
constexpr double kViewHeightPerWidth = 1.2254;

int Twips(double value) { return static_cast<int>(std::lround(value)); }

QMenu* AddMenu(QMenuBar* bar, const char* caption, const char* name) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(name);
    return menu;
}

QMenu* AddSubmenu(QMenu* parent, const char* caption, const char* name) {
    QMenu* menu = parent->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(name);
    return menu;
}

// The main window's own menu command, after the model tools' reports.
std::vector<CommandRow> MainWindowCommands() {
    return {{Menu::Info, "Model Dimensions", "modeldimmenu", Enabled::Always,
             [](frmmirvak& main) { main.modeldimmenu_Click(); }}};
}

// The menu commands' tables, read in this order: each menu's items come in
// the order of the tables and of the rows in each.
constexpr CommandTable kCommandTables[] = {
    ProjectCommands,  // new, open, save
    OptImports,       // import .OPT
    MeshImports,      // import .DXF, import .OBJ
    ProjectImports,   // import .KVZ
    OptExports,       // create .OPT (XWA), create .OPT (XvT)
    ModelTools,       // Calculate, Fix, and Info's reports
    MainWindowCommands,
};

}  // namespace

bool ConfirmUnsavedChanges(const State& state, const std::string& question) {
    if (state.ModelChanged != kUnsavedChanges) return true;
    const int answer =
        ui::CurrentDialogs().MsgBox("Changes to model were not saved.  " + question, ui::vbYesNo, "Changes not saved");
    return answer == ui::vbYes;
}

frmmirvak::frmmirvak(State& stateRef, const std::string& startFolder, QWidget* parent)
    : QMainWindow(parent), state(stateRef) {
    setObjectName("frmmirvak");
    setWindowTitle(QString::fromUtf8(kNoProjectCaption));
    ui::UseProgramIcon(*this);

    mdi = new ui::MdiHost(this);
    setCentralWidget(mdi);

    dispbar = new ui::Toolbar(this);
    dispbar->setObjectName("dispbar");
    dispbar->setMovable(false);
    BuildDisplayToolbar(*dispbar);
    dispbar->ButtonClick = [this](int index) { dispbar_ButtonClick(index); };
    addToolBar(Qt::TopToolBarArea, dispbar);

    propbar = new ui::Toolbar(this);
    propbar->setObjectName("propbar");
    propbar->setMovable(false);
    BuildPanelToolbar(*propbar);
    propbar->ButtonClick = [this](int index) { propbar_ButtonClick(index); };
    addToolBar(Qt::BottomToolBarArea, propbar);

    BuildMenus();
    BuildChildWindows();
    refreshers = std::make_unique<Refreshers>(*this);
    BindHandlers();
    ConnectPreviewSwitches();

    state.StartFolder = startFolder;
    Form_Load();

    mdi->Resize = [this] { MDIForm_Resize(); };
    ShowModelAgainAfterEveryWantOfMemory(*this);
}

frmmirvak::~frmmirvak() { ui::ForgetShowAgain(this); }

void frmmirvak::BuildMenus() {
    QMenuBar* bar = menuBar();

    filemenu = AddMenu(bar, "File", "filemenu");
    calculatemenu = AddMenu(bar, "Calculate", "calculatemenu");
    fixmenu = AddMenu(bar, "Fix", "fixmenu");

    optionmenu = AddMenu(bar, "Options", "optionmenu");
    colormenu = AddSubmenu(optionmenu, "Colors", "colormenu");
    struct ColourItem {
        const char* caption;
        const char* name;
        QAction** member;
    };
    const ColourItem colourItems[kColorCount] = {
        {"Primary Select (Textured)", "primaryselecttexmenu", &primaryselecttexmenu},
        {"Primary Select (Wire)", "primaryselectwiremenu", &primaryselectwiremenu},
        {"Secondary Select (Textured)", "secondaryselecttexmenu", &secondaryselecttexmenu},
        {"Secondary Select (Wire)", "secondaryselectwiremenu", &secondaryselectwiremenu},
        {"Normals", "normalcolormenu", &normalcolormenu},
        {"Software Vectors (1)", "softvector1colormenu", &softvector1colormenu},
        {"Software Vectors (2)", "softvector2colormenu", &softvector2colormenu},
        {"Hitzones (Mesh)", "hitzonemeshcolormenu", &hitzonemeshcolormenu},
        {"Hitzones (Target)", "hitzonetargetcolormenu", &hitzonetargetcolormenu},
        {"Transformations (Rotate)", "rotationaxiscolormenu", &rotationaxiscolormenu},
        {"Transformations (Translate)", "rotationaimcolormenu", &rotationaimcolormenu},
        {"Transformations (Scale)", "rotationdegreecolormenu", &rotationdegreecolormenu},
    };
    for (int i = 0; i < kColorCount; ++i) {
        QAction* item = ui::AddMenuItem(colormenu, colourItems[i].caption, colourItems[i].name);
        *colourItems[i].member = item;
        ColorItems[i] = item;
        connect(item, &QAction::triggered, this, [this, i] { ColorItem_Click(static_cast<ColorIndex>(i)); });
    }

    drawingmenu = AddSubmenu(optionmenu, "Drawing", "drawingmenu");
    facemenu = AddSubmenu(drawingmenu, "Faces", "facemenu");
    alldrawingmenu = ui::AddMenuItem(facemenu, "All Faces", "alldrawingmenu");
    frontdrawingmenu = ui::AddMenuItem(facemenu, "Front Faces", "frontdrawingmenu");
    linemenu = AddSubmenu(drawingmenu, "Lines", "linemenu");
    aaonmenu = ui::AddMenuItem(linemenu, "Antialiasing On", "aaonmenu");
    for (QAction* item : {alldrawingmenu, frontdrawingmenu, aaonmenu}) item->setCheckable(true);
    ShowOptionsInEffect();
    // A checkable item flips its own mark when chosen; the marks show the
    // options in effect, which change only once the change is kept
    // (ChangeOptions), so that flip is undone first, before any message of
    // the change is shown.
    const std::pair<QAction*, void (frmmirvak::*)()> drawingItems[] = {
        {alldrawingmenu, &frmmirvak::alldrawingmenu_Click},
        {frontdrawingmenu, &frmmirvak::frontdrawingmenu_Click},
        {aaonmenu, &frmmirvak::aaonmenu_Click},
    };
    for (const auto& drawingItem : drawingItems) {
        QAction* item = drawingItem.first;
        void (frmmirvak::*click)() = drawingItem.second;
        connect(item, &QAction::triggered, this, [this, item, click](bool checked) {
            item->setChecked(!checked);
            (this->*click)();
        });
    }

    infomenu = AddMenu(bar, "Info", "infomenu");

    helpmenu = bar->addAction(QStringLiteral("Help"));
    helpmenu->setObjectName("helpmenu");
    connect(helpmenu, &QAction::triggered, this, [this] { helpmenu_Click(); });

    for (const CommandTable table : kCommandTables)
        for (CommandRow& row : table()) AddCommand(std::move(row));
}

QAction* frmmirvak::AddCommand(CommandRow row) {
    std::vector<CommandRow> added;
    added.reserve(commands_.size());
    for (const CommandItem& command : commands_) added.push_back(command.row);
    if (std::string fault = CommandRowFault(row, added); !fault.empty()) throw std::logic_error(fault);
    QMenu* menu = row.menu == Menu::File        ? filemenu
                  : row.menu == Menu::Calculate ? calculatemenu
                  : row.menu == Menu::Fix       ? fixmenu
                                                : infomenu;
    QAction* item = ui::AddMenuItem(menu, row.caption, row.name, row.enabled != Enabled::Never);
    connect(item, &QAction::triggered, this, [this, run = row.run] { run(*this); });
    commands_.push_back({std::move(row), item});
    return item;
}

QAction* frmmirvak::Item(std::string_view name) const {
    for (const CommandItem& command : commands_)
        if (name == command.row.name) return command.item;
    throw std::logic_error("No menu command has the object name " + std::string(name) + ".");
}

void frmmirvak::RunCommand(std::string_view name) {
    for (const CommandItem& command : commands_)
        if (name == command.row.name) return command.row.run(*this);
    throw std::logic_error("No menu command has the object name " + std::string(name) + ".");
}

std::vector<QAction*> frmmirvak::ItemsEnabled(Enabled when) const {
    std::vector<QAction*> items;
    for (const CommandItem& command : commands_)
        if (command.row.enabled == when) items.push_back(command.item);
    return items;
}

void frmmirvak::BuildChildWindows() {
    renderWindow = new frmrenderscreen(state, ToolbarIcon);
    geometryWindow = new frmgeometry(state);
    textureWindow = new frmtexture(state);
    hitzoneWindow = new frmhitzone(state);
    transformationWindow = new frmtransformation(state);
    hardpointWindow = new frmhardpoint(state);
    engineglowWindow = new frmengineglow(state);
    statusbarWindow = new frmstatusbar();
    errorlistWindow = new frmerrorlist();
    meshchoiceWindow = new frmmeshchoice(state);

    mdi->AddForm(renderWindow);
    for (ToolWindowForm* window : ToolWindows()) {
        mdi->AddForm(window);
        window->propbar = propbar;
        // A tool window in front draws its overlay in list 3 alone.
        window->Activated = [this] {
            EndEdit(*this, FixedSteps(EditKind::Mode),
                    EditOutcome{.Change = EditChange::Shown, .Ask = {.What = SceneAsk::Build::Counted}});
        };
    }
    mdi->AddForm(statusbarWindow);
    mdi->AddForm(errorlistWindow);
    mdi->AddForm(meshchoiceWindow);
}

void frmmirvak::BindHandlers() {
    BindMeshPanel(*this);
    BindTexturePanel(*this);
    BindTintPages(*this);
    BindHitzoneWindow(*this);
    BindTransformationWindow(*this);
    BindHardpointWindow(*this);
    BindEngineGlowWindow(*this);
    BindSelectionLists(*this);
    BindFacePanel(*this);
    BindMeshChoice(*this);
    // Every tool window's value boxes, from their rows.
    for (ToolWindowForm* window : ToolWindows()) BindValueBoxes(*this, window->ValueBoxes());
}

std::array<ToolWindowForm*, 6> frmmirvak::ToolWindows() const {
    return {geometryWindow, textureWindow, hitzoneWindow, transformationWindow, hardpointWindow, engineglowWindow};
}

void frmmirvak::Form_Load() {
    ApplyStartValues(state, state.StartFolder);
    HelpFile = HelpFilePath(state.StartFolder);

    PutOptionsInEffect(mirvak::ReadOptions(state.StartFolder));

    DisableModelCommands();
    SetItemsEnabled(Enabled::WithProject, false);
}

void frmmirvak::MDIForm_Resize() {
    // Until the window system shows the window, its size is the one asked
    // for, not yet the one it gets: the first layout waits for that.
    if (state.LayoutState == 0 && !Exposed()) return;
    LayoutWindows(mdi->ScaleWidth(), mdi->ScaleHeight());
}

bool frmmirvak::Exposed() const {
    const QWindow* window = windowHandle();
    return window && window->isExposed();
}

void frmmirvak::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (QWindow* window = windowHandle()) window->installEventFilter(this);
}

bool frmmirvak::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Expose && watched == windowHandle() && state.LayoutState == 0) MDIForm_Resize();
    return QMainWindow::eventFilter(watched, event);
}

void frmmirvak::LayoutWindows(int w, int h) {
    // A minimised window has no client area: everything stays as it was.
    if (w <= 0 || h <= 0) return;

    dispbar->SetButtonWidthTwips(dispbar_index::Placeholder, std::max(0, w - 12 * dispbar->ButtonWidthTwips()));

    const double statusWidth = w / 2.0;
    const double statusHeight = statusWidth / 4;
    statusbarWindow->Move(Twips(w / 2.0 - statusWidth / 2), Twips(h / 2.0 - statusHeight / 2), Twips(statusWidth),
                          Twips(statusHeight));

    const double toolWidth = w / kToolWindowRatio;
    errorlistWindow->Move(Twips(w / 2.0 - toolWidth / 2), Twips(h / 2.0 - h / 2.0), Twips(toolWidth), h);

    meshchoiceWindow->Move(Twips(w / 2.0 - meshchoiceWindow->Width() / 2.0),
                           Twips(h / 2.0 - meshchoiceWindow->Height() / 2.0), meshchoiceWindow->Width(),
                           meshchoiceWindow->Height());

    if (state.LayoutState == 0) {
        state.LayoutState = 1;
        const int viewWidth = Twips(h / kViewHeightPerWidth);
        renderWindow->Move(w - viewWidth, 0, viewWidth, h);
        for (ToolWindowForm* window : ToolWindows()) window->Move(0, 0, Twips(toolWidth), h);
        state.LayoutState = 2;
        // The contents follow the first placing too, so the view fills its
        // window from the start instead of keeping its design size.
        renderWindow->Form_Resize();
        for (ToolWindowForm* window : ToolWindows()) window->Form_Resize();
    }
    state.LayoutState = 2;
}

void frmmirvak::propbar_ButtonClick(int index) {
    // The geometry window's texture panel draws the current face's software
    // vectors among the marks: its two buttons ask for the room of the
    // marks they draw first. The others draw no other list than the view
    // keeps (but those an earlier change left to the next build, counted
    // then). Refused, the buttons show the windows and panels in front as
    // they are.
    const std::string key = propbar->Key(index);
    const bool subpanel = key == "subgeometry" || key == "subtexture";
    EditOutcome outcome;
    outcome.Change = EditChange::Shown;
    if (ViewController) {
        SceneAsk ask{.What = SceneAsk::Build::Counted, .Refusal = {.Title = propbar->ToolTip(index)}};
        // A tool window's overlay is counted for the window it brings to the
        // front (the tool-window buttons' keys are their ToolWindow values).
        for (const ToolWindowForm* w : ToolWindows())
            if (w->ToolValues().toolWindow.Text() == key) ask.Tool = w->ToolValues().toolWindow;
        if (subpanel) {
            ViewModes next = ViewModes::Of(state);
            next.GeometryPanel = key == "subtexture" ? kTextureSubpanel : kGeometrySubpanel;
            ask = {.Modes = next, .Refusal = {.Title = propbar->ToolTip(index)}};
        }
        ask.TakeBack = [this] {
            for (int i = pb::Geometry; i <= pb::EngineGlow; ++i)
                propbar->SetValue(i, propbar->Key(i) == state.ToolWindow.Text());
            propbar->SetValue(pb::SubTexture, state.GeometryPanel == kTextureSubpanel);
            propbar->SetValue(pb::SubGeometry, state.GeometryPanel != kTextureSubpanel);
            propbar->SetValue(pb::SubIllumination, state.TexturePanel == kIlluminationPanel);
            propbar->SetValue(pb::SubTransparency, state.TexturePanel != kIlluminationPanel);
        };
        outcome.Room = ViewController->RoomForScene(ask);
        if (!outcome.Room) return;
    }
    SetPanelMode(index);
    EndEdit(*this, FixedSteps(EditKind::Mode), outcome);
}

void frmmirvak::SetPanelMode(int index) {
    const std::string key = propbar->Key(index);
    // The tool-window buttons' keys are the ToolWindow values of their windows.
    const std::array<ToolWindowForm*, 6> windows = ToolWindows();
    const auto tool = std::find_if(windows.begin(), windows.end(),
                                   [&](const ToolWindowForm* w) { return w->ToolValues().toolWindow.Text() == key; });

    if (tool != windows.end()) {
        (*tool)->ShowActive();
    } else if (key == "subgeometry") {
        geometryWindow->geometrysubframe->BringToFront();
        state.GeometryPanel = kGeometrySubpanel;
        propbar->SetValue(pb::SubTexture, false);
        propbar->SetValue(pb::SubGeometry, true);
    } else if (key == "subtexture") {
        geometryWindow->texturesubframe->BringToFront();
        state.GeometryPanel = kTextureSubpanel;
        propbar->SetValue(pb::SubGeometry, false);
        propbar->SetValue(pb::SubTexture, true);
    } else if (key == "subtransparency") {
        textureWindow->transsubframe->BringToFront();
        state.TexturePanel = kTransparencyPanel;
        propbar->SetValue(pb::SubIllumination, false);
        propbar->SetValue(pb::SubTransparency, true);
    } else if (key == "subillumination") {
        textureWindow->illumsubframe->BringToFront();
        state.TexturePanel = kIlluminationPanel;
        propbar->SetValue(pb::SubTransparency, false);
        propbar->SetValue(pb::SubIllumination, true);
    }
}

void frmmirvak::dispbar_ButtonClick(int index) {
    // A mode that draws another scene asks for its room first (a LOD button
    // with the rows the panels then write at the LOD it shows); refused, the
    // buttons show the modes as they are, and nothing else changes.
    SceneAsk ask{.Modes = ModesAfter(index), .Refusal = {.Title = dispbar->ToolTip(index)}};
    ask.TakeBack = [this] { ShowDisplayModes(); };
    // A LOD button settles the lists at its LOD, unless it is the LOD shown
    // and the lists show it so: then it changes nothing. The scene is
    // counted with the items it makes current, which the marks draw.
    const int32_t lod = ask.Modes->CurrentLOD == kLowLOD ? 1 : 0;
    const bool lodSwitch = dispbar->Tag(index) == "lodgroup" &&
                           (ask.Modes->CurrentLOD != state.CurrentLOD || !ListsShowSelectionAtLOD(*this, lod));
    if (lodSwitch) {
        ask.Current = LODSwitchCurrent(state, lod);
        ask.BesidesAtMost = RowsWrittenBytesAtMost(state, lod);
        ask.Besides = [this, lod] { return RowsWrittenBytes(state, lod, LODSwitchRefreshes(state, lod)); };
    }
    EditOutcome outcome;
    outcome.Change = EditChange::Shown;
    if (ViewController) {
        outcome.Room = ViewController->RoomForScene(ask);
        if (!outcome.Room) return;
    }
    SetDisplayMode(index);
    // The LOD buttons settle the lists' rows in their own ending.
    if (lodSwitch)
        ShowSelectionAtLOD(*this, outcome.Room);
    else
        EndEdit(*this, FixedSteps(EditKind::Mode), outcome);
}

namespace {

bool Grouped(const std::string& tag) {
    return tag == "lodgroup" || tag == "geogroup" || tag == "rendergroup" || tag == "normalgroup";
}

}  // namespace

ViewModes frmmirvak::ModesAfter(int index) const {
    const std::string tag = dispbar->Tag(index);
    const std::string key = dispbar->Key(index);
    ViewModes modes = ViewModes::Of(state);
    if (tag == "lodgroup") {
        modes.CurrentLOD = key == "low level" ? kLowLOD : kHighLOD;
    } else if (tag == "geogroup") {
        if (key == "mesh") {
            modes.SelectionLevel = kMeshLevel;
            modes.GeometryPanel = kGeometrySubpanel;
        } else {
            modes.SelectionLevel = key == "face" ? kFaceLevel : kVertexLevel;
        }
    } else if (tag == "rendergroup") {
        modes.RenderMode = key == "texture" ? kTextureRender : kWireRender;
    } else if (tag == "normalgroup") {
        modes.NormalsMode = key == "no norm" ? kHideNormals : kShowNormals;
    }
    return modes;
}

void frmmirvak::ShowDisplayModes() {
    const ViewModes now = ViewModes::Of(state);
    for (int i = 1; i <= dispbar->ButtonCount(); ++i) {
        if (!Grouped(dispbar->Tag(i))) continue;
        // Pressed: clicking it would change no mode of its group.
        ViewModes after = ModesAfter(i);
        after.GeometryPanel = now.GeometryPanel;
        dispbar->SetValue(i, after == now);
    }
    geometryWindow->SetLevelShown(ShownAt::MeshLevel, state.SelectionLevel == kMeshLevel);
    geometryWindow->SetLevelShown(ShownAt::FaceLevel, state.SelectionLevel == kFaceLevel);
    geometryWindow->SetLevelShown(ShownAt::VertexLevel, state.SelectionLevel == kVertexLevel);
}

void frmmirvak::SetDisplayMode(int index) {
    const std::string tag = dispbar->Tag(index);
    const std::string key = dispbar->Key(index);
    const ViewModes modes = ModesAfter(index);
    // The modes change first, whole (taking no memory); a want of memory in
    // the windows that show them is one after a change.
    modes.SetIn(state);
    if (Grouped(tag)) {
        ui::NoteToGuard(ui::GuardNote::ChangeMade);
        for (int i = 1; i <= dispbar->ButtonCount(); ++i)
            if (dispbar->Tag(i) == tag) dispbar->SetValue(i, false);
        dispbar->SetValue(index, true);
    }

    if (tag == "geogroup") {
        if (key == "mesh") {
            geometryWindow->SetLevelShown(ShownAt::MeshLevel, true);
            geometryWindow->geometrysubframe->BringToFront();
            propbar->SetButtonEnabled(pb::Hitzone, true);
            propbar->SetButtonEnabled(pb::Rotation, true);
            propbar->SetValue(pb::SubGeometry, true);
            propbar->SetValue(pb::SubTexture, false);
        } else {
            geometryWindow->SetLevelShown(ShownAt::MeshLevel, false);
            propbar->SetButtonEnabled(pb::Hitzone, false);
            propbar->SetButtonEnabled(pb::Rotation, false);
            hitzoneWindow->Hide();
            transformationWindow->Hide();
            if (state.ToolWindow == kHitzoneTool || state.ToolWindow == kRotationTool) {
                // In front as its propbar button brings it; the click ends
                // the mode change once.
                geometryWindow->ShowActive();
                propbar->SetValue(pb::SubGeometry, true);
                propbar->SetValue(pb::SubTexture, false);
            }
        }
        geometryWindow->SetLevelShown(ShownAt::FaceLevel, key == "face");
        propbar->SetButtonEnabled(pb::SubTexture, key != "mesh");
        geometryWindow->SetLevelShown(ShownAt::VertexLevel, key == "vertex");
    }
}

Options frmmirvak::CurrentOptions() const {
    Options options;
    options.Colors = state.Colors;
    options.Faces = facesInEffect_;
    options.AntialiasingOn = antialiasingInEffect_;
    return options;
}

void frmmirvak::PutOptionsInEffect(const Options& options) {
    state.Colors = options.Colors;
    facesInEffect_ = options.Faces;
    antialiasingInEffect_ = options.AntialiasingOn;
    ShowOptionsInEffect();
}

void frmmirvak::ShowOptionsInEffect() {
    alldrawingmenu->setChecked(facesInEffect_ == FaceDrawing::AllFaces);
    frontdrawingmenu->setChecked(facesInEffect_ == FaceDrawing::FrontFaces);
    aaonmenu->setChecked(antialiasingInEffect_);
}

namespace {

constexpr const char* kOptionsTitle = "Options";
// Words that need no memory to hold.
constexpr const char* kOptionNoMemory =
    "The option was not changed, and options.dat was not written: there is not enough memory.  Close other "
    "programs, then save your work.";
constexpr const char* kOptionNotWritten = "The option was not changed: options.dat cannot be written.";
// An option whose scene finds no room.
const SceneRefusal kOptionNoRoom{.Title = kOptionsTitle,
                                 .NotChanged = "The option was not changed, and options.dat was not written",
                                 .NoMemory = kOptionNoMemory};

// The one path of every change of an option. `change` makes the options the
// click asks for from those in effect (nullopt: nothing to change, as for a
// colour dialog cancelled); the scene they draw asks for its room (as the
// display toolbar's buttons do), options.dat is written with them, and only
// when it is are they put in effect and the scene rebuilt. A refusal or a
// want of memory before that, the question's included, changes nothing
// either. The user is told why in one message, which names the file.
template <class Change>
void ChangeOptions(frmmirvak& main, Change&& change) {
    // However the change ends, the marks show the options in effect: a mark
    // the toolkit flipped for a change refused (or cut short by a want of
    // memory) is put back. (A scene refused its room puts them back before
    // its warning opens, as every refused change does, through its ask.)
    struct ShowMarks {
        frmmirvak& main;
        ~ShowMarks() {
            try {
                main.ShowOptionsInEffect();
            } catch (const std::bad_alloc&) {
                // The windows are shown again after the want of memory,
                // the marks with them (ShowModelAgain).
            }
        }
    } showMarks{main};
    OptionsFileRefusal refusal = OptionsFileRefusal::WantOfMemory();
    std::optional<Options> options;
    std::optional<SceneRoom> room;
    try {
        options = change(main.CurrentOptions());
        if (!options) return;
        // The colours are in the keys of the kept lists (counted in the
        // state's place); the drawing options are list 3's own, a change of
        // them counted with the state's own modes. Options as they are in
        // effect ask with the state's modes: no room is counted for them.
        std::optional<ViewModes> modes;
        if (options->Colors != main.state.Colors || *options == main.CurrentOptions()) {
            modes = ViewModes::Of(main.state);
            modes->Colors = options->Colors;
        }
        if (main.ViewController) {
            SceneAsk ask{.Modes = modes, .Refusal = kOptionNoRoom};
            ask.TakeBack = [&main] { main.ShowOptionsInEffect(); };
            room = main.ViewController->RoomForScene(ask);
            if (!room) return;
        }
        refusal = WriteOptions(main.state.StartFolder, *options);
    } catch (const std::bad_alloc&) {
        // refusal still says so.
    }
    if (refusal.IsWantOfMemory()) {
        // Told here; the windows are shown again as after any want of memory.
        ui::NoteToGuard(ui::GuardNote::WantOfMemoryTold);
        ui::Warn({}, kOptionNoMemory, kOptionsTitle);
        return;
    }
    if (!refusal.empty()) {
        ui::Warn(
            [&] {
                return "The option was not changed: " + QuotedPath(OptionsFilePath(main.state.StartFolder)) +
                       " cannot be written.\n\n" + std::string(refusal.Text());
            },
            kOptionNotWritten, kOptionsTitle);
        return;
    }
    main.PutOptionsInEffect(*options);
    EditOutcome outcome;
    outcome.Change = EditChange::Shown;
    outcome.Room = room;
    EndEdit(main, FixedSteps(EditKind::Mode), outcome);
}

}  // namespace

void frmmirvak::ColorItem_Click(ColorIndex which) {
    ChangeOptions(*this, [which](Options options) -> std::optional<Options> {
        const std::optional<int> chosen = ui::CurrentDialogs().ChooseColor();
        // Cancel, and pure black, leave the colour as it was.
        if (!chosen || *chosen == 0) return std::nullopt;
        const ColourBytes bytes = BytesOfColourValue(*chosen);
        options.Colors[which] = {bytes.Red, bytes.Green, bytes.Blue};
        return options;
    });
}

void frmmirvak::alldrawingmenu_Click() {
    ChangeOptions(*this, [](Options options) -> std::optional<Options> {
        options.Faces = FaceDrawing::AllFaces;
        return options;
    });
}

void frmmirvak::frontdrawingmenu_Click() {
    ChangeOptions(*this, [](Options options) -> std::optional<Options> {
        options.Faces = FaceDrawing::FrontFaces;
        return options;
    });
}

void frmmirvak::aaonmenu_Click() {
    ChangeOptions(*this, [](Options options) -> std::optional<Options> {
        options.AntialiasingOn = !options.AntialiasingOn;
        return options;
    });
}

void frmmirvak::helpmenu_Click() { ui::CurrentDialogs().ShowHelp(HelpFile); }

void frmmirvak::modeldimmenu_Click() { ShowModelDimensions(state, ui::CurrentDialogs()); }

void frmmirvak::CreateCall(const std::optional<SceneRoom>& room) {
    // A scene refused its room is not built: the view shows what it showed.
    if (ViewController && !room) return;
    if (CreateCallHook) CreateCallHook(room);
}

void frmmirvak::EnableModelCommands() { SetModelCommandsEnabled(true); }

void frmmirvak::DisableModelCommands() { SetModelCommandsEnabled(false); }

void frmmirvak::EnableProjectCommands() { SetItemsEnabled(Enabled::WithProject, true); }

void frmmirvak::SetModelCommandsEnabled(bool enabled) {
    propbar->setEnabled(enabled);
    dispbar->setEnabled(enabled);
    SetItemsEnabled(Enabled::WithModel, enabled);
}

void frmmirvak::SetItemsEnabled(Enabled when, bool enabled) {
    // Takes no memory: the import tail switches the items between its change
    // of the model and the mark.
    for (const CommandItem& command : commands_)
        if (command.row.enabled == when) command.item->setEnabled(enabled);
}

void frmmirvak::ShowMaximised() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) resize(screen->availableGeometry().size());
    showMaximized();
    // A window manager frames the window and gives it its maximised size
    // before it shows it; the first layout follows its exposure. The tick
    // wakes the wait when no event comes.
    QTimer tick;
    tick.start(10);
    const QDeadlineTimer deadline(kFirstShowWait);
    while (state.LayoutState == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    if (state.LayoutState == 0) LayoutWindows(mdi->ScaleWidth(), mdi->ScaleHeight());
}

void frmmirvak::closeEvent(QCloseEvent* event) {
    if (!ConfirmUnsavedChanges(state, "Quit?")) {
        event->ignore();
        return;
    }
    event->accept();
    emit Unloaded();
}

}  // namespace mirvak
