// The view control's textures. A ViewTexture is made by
// ViewControl::NewTexture, filled from a loaded picture by FromPicture and
// made current for the following faces by Bind. Its ViewImage holds the
// picture's size and the colour key: with the key on, FromPicture gives
// alpha 0 to every pixel whose red, green and blue each lie within the key's
// tolerance of the key colour (both ends included), and alpha 255 to the
// rest; with the key off every pixel is opaque.
//
// Texture coordinates: U runs across the picture from its left edge, V down
// the picture from its top row (V 0 is the top row of the bitmap).
#pragma once

#include <QImage>
#include <cstdint>

namespace mirvak {

class ViewControl;

class ViewImage {
public:
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // The key colour, packed red * 65536 + green * 256 + blue.
    void SetKeyColor(int32_t colour) { keyColor_ = colour; }
    void SetKeyTolerance(uint8_t red, uint8_t green, uint8_t blue) {
        toleranceRed_ = red;
        toleranceGreen_ = green;
        toleranceBlue_ = blue;
    }
    void SetKeyEnabled(bool enabled) { keyEnabled_ = enabled; }

    int32_t KeyColor() const { return keyColor_; }
    bool KeyEnabled() const { return keyEnabled_; }
    uint8_t ToleranceRed() const { return toleranceRed_; }
    uint8_t ToleranceGreen() const { return toleranceGreen_; }
    uint8_t ToleranceBlue() const { return toleranceBlue_; }

private:
    friend class ViewTexture;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t keyColor_ = 0;
    uint8_t toleranceRed_ = 0, toleranceGreen_ = 0, toleranceBlue_ = 0;
    bool keyEnabled_ = false;
};

// The picture as the texture holds it (RGBA, 8 bits a channel), the key of
// image applied when it is on.
QImage KeyedTextureImage(const QImage& picture, const ViewImage& image);

class ViewTexture {
public:
    ViewTexture(ViewControl& owner, uint32_t handle) : owner_(owner), handle_(handle) {}
    ViewTexture(const ViewTexture&) = delete;
    ViewTexture& operator=(const ViewTexture&) = delete;

    // The number a texture record keeps for this texture; stays the same for
    // the texture's life, also when NewTexture renews it.
    uint32_t Handle() const { return handle_; }
    ViewImage& Image() { return image_; }
    const ViewImage& Image() const { return image_; }

    // Takes the picture (scaled by scale; 1 keeps its size) with the present
    // key settings and uploads it; while the view has no OpenGL context yet
    // the upload waits for it. Returns false for an empty picture.
    bool FromPicture(const QImage& picture, float scale);
    // glBindTexture of this texture; name 0 (no texture) while it holds no
    // picture. Recorded into a display list when one is being compiled.
    void Bind() const;

    // The OpenGL texture name, 0 before the first upload. It stays the same
    // for the texture's life, so display lists that bind it stay valid when
    // the picture is uploaded again.
    uint32_t GLName() const { return glName_; }
    bool HasPicture() const { return !pixels_.isNull(); }
    const QImage& Pixels() const { return pixels_; }

private:
    friend class ViewControl;
    // Back to a new texture: no picture, key off, black, tolerance 0.
    void Renew();
    // Uploads the held pixels (context current).
    void Upload();
    // Forgets the OpenGL name (the context that held it is gone).
    void ContextLost() {
        glName_ = 0;
        uploaded_ = false;
    }

    ViewControl& owner_;
    uint32_t handle_;
    ViewImage image_;
    QImage pixels_;
    uint32_t glName_ = 0;
    bool uploaded_ = false;
};

}  // namespace mirvak
