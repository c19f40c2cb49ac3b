// Loading a project without touching the program: the file is read (an older
// one converted in memory), its records numbered and every texture's bitmap
// loaded into a staged model. The open and merge commands take the staged
// model over only when all of this succeeded. Also the folder work of the
// merge (copying the other project's bitmaps) and of a new project (checking
// the name, making or emptying the folder).
#pragma once

#include <functional>
#include <string>

#include "project/project_file.h"

namespace mirvak {

struct StagedProject {
    ProjectContent Content;     // Picture set for every texture
    bool Converted = false;     // the file has an older layout
    std::string ConvertedText;  // its "v1.1" text, to be written once all else succeeded
};

// Where the bitmap of a texture with this file name is read from.
using BitmapLocator = std::function<std::string(const std::string& fileName)>;

// Reads the project file at path into staged, numbering its records on from
// start, and loads each texture's bitmap from locate(FileName) (a file named
// twice is read once). Returns an empty string, or a message that names the
// file and the line.
std::string StageProjectFile(const std::string& path, PickCounters start, const BitmapLocator& locate,
                             StagedProject& staged);

// Bitmaps of an opened project: all in its folder.
BitmapLocator BitmapsIn(const std::string& folder);
// Bitmaps of a merged project: a bitmap file of the other project's folder
// is copied into the project folder before the merged textures are shown,
// so it is read from there; any other from the project folder.
BitmapLocator MergedBitmaps(const std::string& otherFolder, const std::string& projectFolder);

// Writes a converted file's new text over it; an empty string or the reason.
std::string WriteConvertedFile(const std::string& path, const StagedProject& staged);

// The folder of a file's full name, and its name without the folder.
std::string FolderOf(const std::string& path);
std::string FileTitleOf(const std::string& path);

// A file name that the pattern "*.bmp" matches, letter case ignored.
bool IsBitmapFileName(const std::string& name);

// The bitmaps (files matching "*.bmp") of a folder, sorted by name.
std::vector<std::string> ListBitmapFiles(const std::string& folder);

// True when both paths name the same existing file or folder.
bool SameFile(const std::string& a, const std::string& b);

// Copies every bitmap of fromFolder into toFolder under its own name,
// replacing a file of that name; a file is never copied onto itself. Returns
// an empty string or the reason; the files copied before a failure stay.
std::string CopyProjectBitmaps(const std::string& fromFolder, const std::string& toFolder);

// The refusal of a new project's name, or an empty string when the name is
// one folder name: not made of dots alone, without "\", "/", ":" and control
// characters.
std::string CheckProjectName(const std::string& name);

// What stands at a new project's folder path; Unreadable when it cannot be
// examined (the reason goes to *reason).
enum class FolderState { Missing, Folder, NotAFolder, Unreadable };
FolderState ProjectFolderState(const std::string& folder, std::string* reason = nullptr);

// Creates the folder; an empty string or the reason.
std::string CreateProjectFolder(const std::string& folder);

// Writes the guard file temp.txt into the folder and then deletes every file
// of it, the guard included; folders inside stay. An empty string or the
// reason.
std::string EmptyProjectFolder(const std::string& folder);

}  // namespace mirvak
