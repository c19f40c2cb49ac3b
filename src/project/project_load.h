// Loading a project without touching the program: the file is read (an older
// one converted in memory), its records numbered and every texture's bitmap
// loaded into a staged model. The open and merge commands take the staged
// model over only when all of this succeeded. Also the folder work of the
// merge (copying the other project's bitmaps, all or none) and of a new
// project (checking the name, making or emptying the folder).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/project_files.h"
#include "model/staged_model.h"
#include "project/project_file.h"
#include "util/file_io.h"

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
// twice is read once). What the records and the pictures will take, with
// what the windows hold of them once they show them (ShownBytes: the
// pictures, texture 0's preview too unless modelShowsTexture, where the
// model it joins keeps its own texture 0; the view's lists of the meshes,
// drawn textured when textured, and the first paint of them; besides,
// what else they show anew), is
// counted before they are made (the pictures from the bitmaps' headers),
// with the file's bytes held while the records are read, and a project
// that needs more memory than the process could get before its file was
// read is refused, naming that whole need: counted to the end of the file
// without the records once they are beyond the room, and from the file's
// lines read in blocks where the room cannot hold the file (an older file
// there, or beyond the room as it is converted, only as "more than" its
// bytes and conversion). Returns an empty string, or a message that names
// the file and the line (staged is then empty).
// countAgain, when given, is set once the file is staged to what counts its
// whole need again with other besides (a merge's copy grown since its header
// was counted), held to the same room: the refusal, worded as this one's, or
// an empty string.
using NeedCountedAgain = std::function<std::string(const StagedCounts& besides)>;
std::string StageProjectFile(const std::string& path, PickCounters start, const BitmapLocator& locate,
                             StagedProject& staged, bool modelShowsTexture = false, bool textured = false,
                             const StagedCounts& besides = {}, NeedCountedAgain* countAgain = nullptr);

// What "open .KVZ" reads before it changes anything: the project file at
// path staged with the bitmaps of its folder (StageProjectFile) and its
// face texture slots that name no record blanked (lostTextures gets
// BlankUnknownTextures' message). An older file's converted text is written
// over it by WriteConvertedFile, which open calls last, once it has made
// everything else it needs. Returns an empty string, or the message; staged
// is then empty. textured: the view draws in texture mode.
std::string StageProjectToOpen(const std::string& path, StagedProject& staged, std::string& lostTextures,
                               bool textured = false);

// The model a project file brought, as open puts it in place and the merge
// appends it.
StagedModel StagedModelOf(ProjectContent&& content);

// The last pass of open and merge over what they read: every face texture
// slot that names no texture record of the project (nor, for a merge, one of
// the records of the project it joins, alsoKnown) becomes "BLANK", so that
// save and both exports take whatever open and merge took. Returns the
// message saying how many faces lost their texture and which names no record
// carries, or an empty string when every slot named a record.
std::string BlankUnknownTextures(ProjectContent& content, const std::vector<Texture>& alsoKnown = {});

// Bitmaps of an opened project: all in its folder.
BitmapLocator BitmapsIn(const std::string& folder);
// Bitmaps of a merged project: a bitmap file of the other project's folder
// is copied into the project folder before the merged textures are shown,
// so it is read from there, and so is anything else at a bitmap's name
// there (refused by the read when it is no plain file); any other bitmap
// from the project folder.
BitmapLocator MergedBitmaps(const std::string& otherFolder, const std::string& projectFolder);

// Writes a converted file's new text over it; an empty string or the reason.
std::string WriteConvertedFile(const std::string& path, const StagedProject& staged);

// A file name that the pattern "*.bmp" matches, letter case ignored.
bool IsBitmapFileName(const std::string& name);

// The bitmaps (files matching "*.bmp") of a folder, sorted by name.
std::vector<std::string> ListBitmapFiles(const std::string& folder);

// True when both paths name the same existing file or folder.
bool SameFile(const std::string& a, const std::string& b);

// A merge read and prepared, with nothing of the project folder changed
// yet: the other project's file staged (each texture's picture read from
// the other project's folder when its bitmap is there, otherwise from the
// project folder), and a copy of every bitmap of the other folder written
// beside its namesake in the project folder.
struct PreparedMerge {
    std::string Path;  // the other project's file
    std::string OtherFolder;
    StagedProject Project;
    StagedFiles Bitmaps;
    std::vector<std::string> BitmapNames;  // the file names staged, in order, sorted
    // The picture of each, for the model's records that name it: the merged
    // project's where it names the file, else the copy's where a record of
    // the model names it (null where none does, or it is no bitmap that can
    // be read).
    std::vector<std::shared_ptr<const Bitmap>> Pictures;
    size_t BitmapsWritten = 0;  // the copies put in place, the first of BitmapNames
};

// Reads the project file at path, numbering its records on from start,
// counting with its need (StageProjectFile, textured in texture mode) what
// the windows take to show anew those of modelTextures whose bitmap a copy
// replaces (from the copies' headers; a copy read of another size than its
// header gave then is counted again, the whole need held to the same room,
// before its picture is taken): one need, named whole; refuses,
// naming them, bitmaps of the other folder that would replace a bitmap of
// the project folder that one of modelTextures names with other bytes;
// stages the bitmap copy (none when both folders are one, never a file onto
// itself); then writes an older file's converted text over it.
// Returns an empty string, or the message; the project folder is then as it
// was.
std::string PrepareMerge(const std::string& path, PickCounters start, const std::string& projectFolder,
                         const std::vector<Texture>& modelTextures, PreparedMerge& merge, bool textured = false);

// Puts the staged bitmaps in place, replacing files of their names, and
// gives every texture record in textures that names a replaced file the new
// picture (none when the file is no bitmap that can be read); takes no
// memory besides. Returns an empty string, or the message when a file could
// not be put in place (the files before it stay replaced, and their records
// show them).
std::string CommitMerge(PreparedMerge& merge, std::vector<Texture>& textures);

// The end of a merge that PrepareMerge prepared, as far as the append of its
// model: the merged model's face texture slots that name no record become
// "BLANK" (warning gets BlankUnknownTextures' message), room is made in
// state's lists for its records (ReserveForStagedModel), and only then are
// the bitmaps put in place and state's texture records shown them
// (CommitMerge). The merged model goes to model, whose append
// (AppendStagedModel) can then no longer fail. A want of memory before the
// bitmaps are in place refuses the merge with no file and no record
// changed. Returns an empty string, or the message.
std::string CommitPreparedMerge(PreparedMerge& merge, State& state, StagedModel& model, std::string& warning);

// The refusal of a new project's name, or an empty string when the name is
// one folder name: not made of dots alone, without "\", "/", ":" and control
// characters.
std::string CheckProjectName(const std::string& name);

// The refusal of a new project's name that its files could never carry, or
// an empty string: the longest file name the project makes of its name (its
// project file, its two OPT files) must fit the file system's limit of a
// name in startFolder, and that file's path in the project folder made
// there (from startFolder's real path on) the limit of a path. Nothing is
// created.
std::string CheckProjectNameFits(const std::string& name, const std::string& startFolder);

// What stands at a new project's folder path; Unreadable when it cannot be
// examined (the reason goes to *reason).
enum class FolderState { Missing, Folder, NotAFolder, Unreadable };
FolderState ProjectFolderState(const std::string& folder, std::string* reason = nullptr);

// Creates the folder; an empty string or the reason.
std::string CreateProjectFolder(const std::string& folder);

// Writes the guard file temp.txt into the folder and then deletes every file
// of it, the guard included; folders inside stay. What it needs of memory
// is taken before the guard is written: a want of it leaves the folder as
// it was. An empty string or the reason.
std::string EmptyProjectFolder(const std::string& folder);

}  // namespace mirvak
