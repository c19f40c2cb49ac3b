#include "project/gui/project_commands.h"

#include <QAction>
#include <new>
#include <optional>

#include "app/gui/frmmirvak.h"
#include "app/gui/import_runner.h"
#include "app/gui/post_edit.h"
#include "app/gui/tool_window.h"
#include "app/gui/toolbars.h"
#include "geometry/gui/frmgeometry.h"
#include "project/project_file.h"
#include "project/project_load.h"
#include "texture/gui/frmtexture.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/hourglass.h"
#include "util/file_io.h"
#include "util/message_text.h"
#include "util/paths.h"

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

// What new and open do alike before the model is put in place, with the old
// model still there: the caption, the File menu's items, the geometry window
// in front at the mesh level with the modes its three toolbar buttons set
// (the buttons are not clicked: the command ends once, with its own steps),
// the project folder and the bitmap list's folder. A new project has no
// model to work on: its model commands go off and its tool windows hide; an
// opened one's come on before the modes are set. The lists and panels are
// emptied by the reset step of the kind's post-edit steps.
void PutProjectInPlace(frmmirvak& window, const std::string& fileTitle, const std::string& folder, bool modelCommands) {
    window.setWindowTitle(ui::LiteralWindowTitle(Caption(fileTitle)));
    if (modelCommands) window.EnableModelCommands();
    window.EnableProjectCommands();
    window.SetPanelMode(propbar_index::Geometry);
    window.SetPanelMode(propbar_index::SubGeometry);
    window.SetDisplayMode(dispbar_index::Mesh);
    if (!modelCommands) {
        for (ToolWindowForm* tool : window.ToolWindows()) tool->Hide();
        window.DisableModelCommands();
    }
    window.state.ProjectFolder = folder;
    window.geometryWindow->texturelist->SetPath(folder);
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

    const std::string folder = InFolder(state.StartFolder, name);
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

    const PostEditSteps steps = FixedSteps(EditKind::ProjectNew);
    BeginEdit(state, steps);
    PutProjectInPlace(window, ProjectFileName(name), folder, false);
    ClearModel(state);
    EndEdit(window, steps, {});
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

    // Everything is read. After the reset, the new rows in the rows step;
    // open shows the first texture from them there, before the bounds and
    // the rounding, and gives no refresh of its own: the rest are the
    // post-edit steps of its kind. The mark is cleared as the staged model
    // takes the model's place, which cannot fail.
    const PostEditSteps steps = FixedSteps(EditKind::ProjectOpen);
    EditOutcome outcome;
    outcome.Rows = [&window, &state] {
        window.geometryWindow->meshlist->SetRows(state.MeshNames);
        AppendTextureRows(*window.textureWindow, state.Textures, 0);
        ShowFirstTexture(window);
    };
    PutProjectInPlace(window, choice->FileTitle.empty() ? FileTitleOf(path) : choice->FileTitle, folder, true);
    BeginEdit(state, steps);
    ReplaceByStagedModel(state, StagedModelOf(std::move(staged.Content)));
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
        ui::WarnWhateverMemory(
            [&] {
                return "The project was not saved" + (path.empty() ? std::string() : " to " + QuotedPath(path)) +
                       ".\n\n" + std::string(refusal.Text());
            },
            refusal.IsWantOfMemory() ? kProjectFileNoMemory : "The project was not saved.", kSaveTitle);
        return;
    }
    state.ModelChanged = kNoUnsavedChanges;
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
