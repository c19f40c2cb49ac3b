// The six refreshers of the tool windows. They fill the tool windows from
// the current selection; until they are written they leave every window as
// it is.
#include "view/gui/cxxx.h"

namespace mirvak {

void CXXX::MeshScreens(int32_t, int32_t) {}

void CXXX::VertexScreens(int32_t, int32_t, int32_t, int32_t) {}

void CXXX::TextureScreens(int32_t) {}

void CXXX::HardpointScreens(int32_t, int32_t) {}

void CXXX::EngineGlowScreens(int32_t, int32_t) {}

void CXXX::FaceScreens(int32_t, int32_t, int32_t) {}

}  // namespace mirvak
