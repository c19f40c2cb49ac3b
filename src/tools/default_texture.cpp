#include "tools/default_texture.h"

#include <filesystem>
#include <system_error>

#include "opt/texture_bitmap.h"
#include "util/file_io.h"
#include "util/paths.h"

namespace mirvak {

std::string StageDefaultTexture(const State& state, std::vector<ImportTexture>& textures) {
    for (const Texture& texture : state.Textures)
        if (texture.FileName == kDefaultTextureName) return {};

    const std::string inProject = InFolder(state.ProjectFolder, kDefaultTextureName);
    std::error_code ec;
    const bool projectHasOne = std::filesystem::exists(inProject, ec);
    if (ec) return "Cannot examine \"" + inProject + "\": " + ec.message() + ".";
    const std::string path = projectHasOne ? inProject : InFolder(state.StartFolder, kDefaultTextureName);

    std::string why;
    auto bytes = ReadBitmapFileBytes(path, &why);
    if (!bytes) return "The default texture cannot be read. " + why + ".";
    BitmapResult decoded = DecodeTextureBitmap(*bytes);
    if (!decoded.bitmap) return "The default texture \"" + path + "\" cannot be used: " + decoded.error + ".";

    ImportTexture texture;
    texture.FileName = std::string(kDefaultTextureName);
    texture.BitmapBytes = std::move(*bytes);
    texture.Picture = std::move(decoded.bitmap);
    texture.InProjectFolder = projectHasOne;
    textures.push_back(std::move(texture));
    return {};
}

std::string PlaceImportTextures(const State& state, const std::vector<ImportTexture>& textures) {
    for (const ImportTexture& texture : textures) {
        if (texture.InProjectFolder) continue;
        const std::string path = InFolder(state.ProjectFolder, texture.FileName);
        const std::string why = WriteFileAtomically(state.ProjectFolder, texture.FileName, texture.BitmapBytes);
        if (!why.empty()) return "The bitmap \"" + path + "\" cannot be put into the project folder. " + why + ".";
    }
    return {};
}

}  // namespace mirvak
