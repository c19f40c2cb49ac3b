// The one check that every Single a file will hold is a finite number: a
// project file cannot write NaN or an infinity, and an OPT file would carry
// it to the games and read back as 0. Save and both exports refuse a model
// that holds one, naming where it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/state.h"

namespace mirvak {

// The first Single of the model, in the order the project file lists them,
// that is not a finite number: its mesh (0-based; -1 when every value is
// finite) and which value of the mesh it is, as a message says it ("the
// normal of vertex 2 of face 12 of LOD 1", "its pivot").
struct NonFiniteValue {
    int32_t Mesh = -1;
    std::string Value;
    bool Found() const { return Mesh >= 0; }
};
NonFiniteValue FindNonFiniteValue(const State& state);

// "" when every value is finite; otherwise the refusal: "Mesh 3 ("HULL")
// holds a value that is not a finite number in its pivot, which " + file +
// " cannot store." (file: "a project file", "an OPT file").
std::string NonFiniteValueMessage(const State& state, std::string_view file);

}  // namespace mirvak
