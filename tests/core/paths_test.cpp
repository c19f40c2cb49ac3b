// Paths as text: a file name joined to its folder, and a path taken apart
// into its folder and its file name, at the edges the callers meet (a
// folder ending in "/", the root folder, an empty folder, a path without a
// folder).
#include <gtest/gtest.h>

#include <string>

#include "util/paths.h"

namespace mirvak {
namespace {

TEST(Paths, FileNameJoinedToItsFolder) {
    struct Case {
        const char* folder;
        const char* name;
        const char* path;
    };
    const Case cases[] = {
        {"/home/u/ships", "tie.bmp", "/home/u/ships/tie.bmp"},
        {"/home/u/ships/", "tie.bmp", "/home/u/ships/tie.bmp"},  // no second "/"
        {"/", "options.dat", "/options.dat"},
        {"ships", "tie.bmp", "ships/tie.bmp"},
        {"", "tie.bmp", "tie.bmp"},  // the current folder, never the root
        {"/home/u/my\\ships", "a b.bmp", "/home/u/my\\ships/a b.bmp"},
        {"/home/u/ships", "", "/home/u/ships/"},
    };
    for (const Case& c : cases) EXPECT_EQ(InFolder(c.folder, c.name), c.path) << c.folder << " + " << c.name;
}

TEST(Paths, PathTakenApartIntoFolderAndFileName) {
    struct Case {
        const char* path;
        const char* folder;
        const char* title;
    };
    const Case cases[] = {
        {"/home/u/ships/xwing/ship.kvz", "/home/u/ships/xwing", "ship.kvz"},
        {"/ship.kvz", "/", "ship.kvz"},
        {"ship.kvz", ".", "ship.kvz"},
        {"ships/xwing/", "ships/xwing", ""},
        {"/", "/", ""},
        {"", ".", ""},
        {"/home/u/my\\ship.kvz", "/home/u", "my\\ship.kvz"},  // a backslash is part of a name
        {"/home/u/tie fighter/ship (2).kvz", "/home/u/tie fighter", "ship (2).kvz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string folder = FolderOf(c.path);
        const std::string title = FileTitleOf(c.path);
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(title, c.title);
        // A path with a folder comes back whole from its two parts.
        if (std::string(c.path).find('/') != std::string::npos && !title.empty()) {
            EXPECT_EQ(InFolder(folder, title), c.path);
        }
    }
}

}  // namespace
}  // namespace mirvak
