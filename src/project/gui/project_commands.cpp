#include "project/gui/project_commands.h"

#include <QAction>
#include <QList>
#include <new>
#include <optional>
#include <utility>

#include "app/gui/frmmirvak.h"
#include "app/gui/import_runner.h"
#include "app/gui/import_tail.h"
#include "app/gui/post_edit.h"
#include "app/gui/tool_window.h"
#include "app/gui/toolbars.h"
#include "geometry/gui/frmgeometry.h"
#include "project/project_file.h"
#include "project/project_load.h"
#include "texture/gui/frmtexture.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/file_list_box.h"
#include "ui/form.h"
#include "ui/hourglass.h"
#include "util/file_io.h"
#include "util/message_text.h"
#include "util/paths.h"
#include "view/gui/frmrenderscreen.h"

namespace mirvak {

namespace {

constexpr const char* kNewTitle = "New Project";
constexpr const char* kOpenTitle = "open .KVZ";
constexpr const char* kSaveTitle = "save .KVZ";

// The file dialog of open and of the merge.
ui::FileDialogOptions ProjectFileDialog() {
    return ImportFileDialog("open .KVZ file", "KVZ file (*.kvz)|*.kvz", "*.kvz");
}

std::string Caption(const std::string& fileTitle) { return "Mirvak v1.1 <" + fileTitle + ">"; }

// New and open put the project in place whole or not at all. What takes
// memory is made first, with the project before still there: the staged
// model, the caption, the project folder's text, the bitmap list's listing
// of it, the rows of the mesh list and of both texture lists, the list of
// every list, and the functions of the post-edit steps. Then the model, the unsaved mark and
// the project folder change together, taking no memory: no want of it can
// leave the folder of one project over the model of another (a save would
// write that model into the other's folder). The windows follow in the
// post-edit steps of the kind: the reset, then the rows step, which puts in
// place the rows, the bitmap list's listing, every list scrolled to its
// start, the caption, the File menu's items and the modes
// (PutProjectInPlace), the same however often it runs.
// When a step runs out of memory, EndEdit's recovery runs the rows step
// again and shows the project again (the project before's pictures and view
// lists are gone by then), and the user is told.
struct ProjectInPlace {
    QString caption;
    std::string folder;
    ui::FileListBox::Listing bitmaps;
    // Open's rows; none for new.
    ui::ListBox::PreparedRows meshRows;
    TextureListRows textureRows;
    // Every list of every window: the project's rows start at the top.
    QList<ui::ListBox*> lists;
};

// The lists of the main window and of every window in it.
QList<ui::ListBox*> EveryList(frmmirvak& window) { return window.findChildren<ui::ListBox*>(); }

// The model's part of the change, which takes no memory: the unsaved mark
// cleared (BeginEdit), the model given (put: ReplaceByStagedModel or
// ClearModel) and the project folder.
template <typename PutModel>
void PutModelInPlace(frmmirvak& window, ProjectInPlace& project, const PostEditSteps& steps, PutModel&& put) {
    BeginEdit(window.state, steps);
    put();
    window.state.ProjectFolder.swap(project.folder);
}

// The modes new and open leave: the geometry window in front at the mesh
// level with the modes its three toolbar buttons set (the buttons are not
// clicked: the command ends once, with its own steps). A new project has no
// model to work on: its tool windows hide, the active one with them, and the
// view window is the active one, with the focus (the main window keeps it
// active when the dialogs of new close, EventHub::KeepActiveForm).
void ShowProjectModes(frmmirvak& window, bool modelCommands) {
    window.SetPanelMode(propbar_index::Geometry);
    window.SetPanelMode(propbar_index::SubGeometry);
    window.SetDisplayMode(dispbar_index::Mesh);
    if (modelCommands) return;
    for (ToolWindowForm* tool : window.ToolWindows()) tool->Hide();
    window.renderWindow->SetFocus();
}

// The rows step of new and open, after the reset emptied the lists: the
// rows made before the change swapped into the mesh list and both texture
// lists (each list once: run again, it leaves them), the bitmap list's
// listing of the project folder, every list scrolled to its start (the rows
// the refreshers write after this step start there too: a list keeps its
// scrolling over new rows), the caption, the File menu's items and the
// toolbars (an opened project's model commands on, a new one's off; the
// imports on), taking no memory of ours (the toolkit's notifications may),
// then the modes.
void PutProjectInPlace(frmmirvak& window, ProjectInPlace& project, bool modelCommands) {
    const std::pair<ui::ListBox*, ui::ListBox::PreparedRows*> lists[] = {
        {window.geometryWindow->meshlist, &project.meshRows},
        {window.textureWindow->trans.texturelist, &project.textureRows.transparency},
        {window.textureWindow->illum.texturelist, &project.textureRows.illumination}};
    for (const auto& [list, rows] : lists)
        if (!rows->swapped) list->SwapRows(*rows);
    if (!project.bitmaps.rows.swapped) window.geometryWindow->texturelist->SwapListing(project.bitmaps);
    for (ui::ListBox* list : project.lists) list->ScrollToStart();
    window.setWindowTitle(project.caption);
    if (modelCommands)
        window.EnableModelCommands();
    else
        window.DisableModelCommands();
    window.EnableProjectCommands();
    ShowProjectModes(window, modelCommands);
}

}  // namespace

std::vector<CommandRow> ProjectCommands() {
    return {{Menu::File, "new .KVZ", "kvznewmenu", Enabled::Always, kvznewmenu_Click},
            {Menu::File, "open .KVZ", "kvzopenmenu", Enabled::Always, kvzopenmenu_Click},
            {Menu::File, "save .KVZ", "savekvzmenu", Enabled::WithModel, savekvzmenu_Click}};
}

void kvznewmenu_Click(frmmirvak& window) {
    State& state = window.state;
    ui::Dialogs& dialogs = ui::CurrentDialogs();
    if (!ConfirmUnsavedChanges(state, "Continue?")) return;
    const std::optional<std::string> answer = dialogs.InputBox("Name new project", kNewTitle, "");
    if (!answer || answer->empty()) return;
    const std::string& name = *answer;
    std::string refusal = CheckProjectName(name);
    if (refusal.empty()) refusal = CheckProjectNameFits(name, state.StartFolder);
    if (!refusal.empty()) {
        ui::Warn(refusal, kNewTitle);
        return;
    }

    // What the new project takes of memory, before its folder is made or
    // emptied: once the folder is emptied the project before has lost its
    // files there (it may be that folder), so from there on the new project
    // goes in place whatever happens. Its folder holds no file then: the
    // bitmap list lists none.
    const std::string folder = InFolder(state.StartFolder, name);
    ProjectInPlace project{
        ui::LiteralWindowTitle(Caption(ProjectFileName(name))), folder, {folder, {}}, {}, {}, EveryList(window)};
    const PostEditSteps steps = FixedSteps(EditKind::ProjectNew);
    EditOutcome outcome;
    outcome.Rows = [&window, &project] { PutProjectInPlace(window, project, false); };
    outcome.RowsRunAgain = true;

    std::string why;
    std::string examineError;
    switch (ProjectFolderState(folder, &examineError)) {
    case FolderState::Missing:
        why = CreateProjectFolder(folder);
        break;
    case FolderState::Folder:
        if (dialogs.MsgBox("The folder '" + name + "' already exists.  Overwrite?", ui::vbOKCancel,
                           "Folder Overwrite") != ui::vbOK)
            return;
        why = EmptyProjectFolder(folder);
        break;
    case FolderState::NotAFolder:
        why = "Cannot create the folder " + QuotedPath(folder) +
              ": something of that name that is not a folder is there.";
        break;
    case FolderState::Unreadable:
        why = "Cannot examine the folder " + QuotedPath(folder) + ": " + examineError;
        break;
    }
    if (!why.empty()) {
        ui::Warn(why, kNewTitle);
        return;
    }

    PutModelInPlace(window, project, steps, [&state] { ClearModel(state); });
    EndEdit(window, steps, outcome);
}

void kvzopenmenu_Click(frmmirvak& window) {
    State& state = window.state;
    if (!ConfirmUnsavedChanges(state, "Continue?")) return;
    const std::optional<ui::FileChoice> choice = ui::CurrentDialogs().OpenFile(ProjectFileDialog());
    if (!choice || choice->FileName.empty()) return;
    const std::string& path = choice->FileName;
    const std::string folder = FolderOf(path);

    ui::Hourglass wait;
    StagedProject staged;
    std::string lostTextures;
    const std::string why = StageProjectToOpen(path, staged, lostTextures, state.RenderMode == kTextureRender);
    if (!why.empty()) {
        wait.Release();
        ui::Warn(why, kOpenTitle);
        return;
    }
    // What saves killed before their rename left in the project's folder.
    RemoveLeftoverTemporaries(folder);

    // Everything else that takes memory, before the first change.
    StagedModel model = StagedModelOf(std::move(staged.Content));
    ProjectInPlace project{
        ui::LiteralWindowTitle(Caption(choice->FileTitle.empty() ? FileTitleOf(path) : choice->FileTitle)),
        folder,
        window.geometryWindow->texturelist->ReadListing(folder),
        ui::ListBox::PrepareRows(model.MeshNames),
        PrepareTextureRows(model.Textures),
        EveryList(window)};
    // After the reset, the project in place in the rows step; open shows
    // the first texture there, before the bounds and the rounding, and
    // gives no refresh of its own: the rest are the post-edit steps of its
    // kind.
    const PostEditSteps steps = FixedSteps(EditKind::ProjectOpen);
    EditOutcome outcome;
    outcome.Rows = [&window, &project] {
        PutProjectInPlace(window, project, true);
        ShowFirstTexture(window);
    };
    outcome.RowsRunAgain = true;
    // An older file's converted text over it, last: a want of memory
    // before leaves it as it was.
    if (const std::string unwritten = WriteConvertedFile(path, staged); !unwritten.empty()) {
        wait.Release();
        ui::Warn(unwritten, kOpenTitle);
        return;
    }

    // The change. The mark is cleared as the staged model takes the model's
    // place.
    PutModelInPlace(window, project, steps, [&] { ReplaceByStagedModel(state, std::move(model)); });
    EndEdit(window, steps, outcome);
    if (!lostTextures.empty()) {
        wait.Release();
        ui::Warn(lostTextures, kOpenTitle);
    }
}

void savekvzmenu_Click(frmmirvak& window) {
    State& state = window.state;
    if (state.ProjectFolder.empty()) return;
    // Every step that takes memory, the message included, may find none:
    // the save then says so in its own words, and the file and the mark
    // stay as they were.
    ProjectFileRefusal refusal = ProjectFileRefusal::WantOfMemory();
    std::string path;
    try {
        const std::string name = state.ProjectFolderName();
        if (name.empty() || name == "/") {
            ui::Warn("The project folder " + QuotedPath(state.ProjectFolder) + " has no name to give the project file.",
                     kSaveTitle);
            return;
        }
        path = InFolder(state.ProjectFolder, ProjectFileName(name));
        ui::Hourglass wait;
        refusal = WriteProjectFile(state, state.ProjectFolder, ProjectFileName(name));
    } catch (const std::bad_alloc&) {
        // refusal still says so.
    }
    if (!refusal.empty()) {
        if (refusal.IsWantOfMemory()) ui::NoteToGuard(ui::GuardNote::WantOfMemoryTold);
        ui::Warn(
            [&] {
                return "The project was not saved" + (path.empty() ? std::string() : " to " + QuotedPath(path)) +
                       ".\n\n" + std::string(refusal.Text());
            },
            refusal.IsWantOfMemory() ? kProjectFileNoMemory : "The project was not saved.", kSaveTitle);
        return;
    }
    state.ModelChanged = kNoUnsavedChanges;
    ui::NoteToGuard(ui::GuardNote::ChangeMade);
    try {
        ui::CurrentDialogs().Beep();
    } catch (const std::bad_alloc&) {
        // Saved all the same; the beep only tells so.
    }
}

namespace {

StagedImport StageMerge(frmmirvak& window, const std::string& path, const std::string&) {
    State& state = window.state;
    PreparedMerge merge;
    // Numbered from the reset values: the append numbers them on from the
    // model's counters.
    std::string why = PrepareMerge(path, PickCounters{}, state.ProjectFolder, state.Textures, merge,
                                   state.RenderMode == kTextureRender);
    StagedImport staged;
    if (why.empty()) why = CommitPreparedMerge(merge, state, staged.Model, staged.Warning);
    if (!why.empty()) return StagedImport::Refused(why);
    return staged;
}

const Importer kProjectImports[] = {
    {"import .KVZ", "kvzimportmenu", ProjectFileDialog(), TextureShown::AfterRounding, StageMerge},
};

}  // namespace

std::vector<CommandRow> ProjectImports() { return ImportCommands(kProjectImports); }

}  // namespace mirvak
