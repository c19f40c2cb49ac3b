// The faces the view draws, one of the two drawing options of the options
// file (app/options_file.h) that the main window holds in effect.
#pragma once

namespace mirvak {

// Which of "All Faces" and "Front Faces" is checked (exactly one always is);
// the value is the number the file stores.
enum class FaceDrawing : int { AllFaces = 1, FrontFaces = 2 };

}  // namespace mirvak
