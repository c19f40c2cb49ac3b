// The files a project writes into its folder, named after the project: its
// project file and an OPT file for each game.
#pragma once

#include <string>

namespace mirvak {

// The game an OPT file is written for.
enum class OptGame { XvT, XWA };

// The project file: name.kvz.
inline std::string ProjectFileName(const std::string& projectName) { return projectName + ".kvz"; }

// The OPT file: the name followed by "(xvt).opt" or "(xwa).opt".
inline std::string OptFileName(const std::string& projectName, OptGame game) {
    return projectName + (game == OptGame::XvT ? "(xvt).opt" : "(xwa).opt");
}

}  // namespace mirvak
