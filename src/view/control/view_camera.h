// The camera of the view control: an orthographic window with near and far
// planes, a turn and a pan that add up, and an origin the turn is about.
//
// ViewCamera is the interface the program drives; OrthoCamera is the
// control's own camera, which also works out the matrices the control loads
// before every Draw and every selection replay.
//
// How the camera is composed (the program gives only the calls):
//  - RotateX/RotateY/RotateZ turn about the view's own axes (screen X to the
//    right, screen Y up, Z out of the screen): each turn is applied after the
//    turns before it, so an arrow key always turns about the same screen axis
//    whatever the present orientation.
//  - Pan(dx, dy) moves the scene in the view plane by dx to the right and dy
//    upwards, in model units; pans add up and are not turned.
//  - The modelview matrix is pan * turn * translate(-origin); the projection
//    is glOrtho(left, right, bottom, top, near, far), widened along the longer
//    side of the viewport so the model keeps its proportions.
//  - Reset clears the turn and the pan; the window, the planes and the origin
//    stay.
//  - With the view's depth range (1 at the near plane, 0 at the far plane,
//    depth test LESS) the surfaces farthest along the view direction show.
//    After the start orientation (X 180, then Z 180) the view therefore looks
//    at the model from +Z with +Y up the screen and +X to the left: models
//    appear in a left-handed frame. The presets then show Z up the screen
//    for "front" (looking along Y) and "right" (looking along X).
//  - A window of zero width or height, equal near and far planes or values
//    that are not finite would be an OpenGL error: the projection then keeps
//    the last sound window and planes (at first -10..10 and -6000..6000), so
//    the view stays usable until a sound window is set again.
//  - SetProjection: 1 is the orthographic projection, the only kind offered;
//    Setup(a, b, flag) records the place hint the program computes from its
//    main window (twips); the view lays itself out from its own window.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace mirvak {

// Column-major 4 x 4 matrix, as glLoadMatrixd takes it.
using Matrix4 = std::array<double, 16>;

Matrix4 IdentityMatrix();
Matrix4 Multiply(const Matrix4& a, const Matrix4& b);  // a * b
// glRotate's matrix: angle in degrees about (x, y, z), counter-clockwise
// when the axis points at the viewer.
Matrix4 RotationMatrix(double degrees, double x, double y, double z);
Matrix4 TranslationMatrix(double x, double y, double z);
Matrix4 OrthoMatrix(double left, double right, double bottom, double top, double nearPlane, double farPlane);

class ViewCamera {
public:
    virtual ~ViewCamera() = default;
    virtual void SetOrtho(double left, double right, double bottom, double top) = 0;
    virtual void SetNear(double value) = 0;
    virtual void SetFar(double value) = 0;
    virtual void SetOrigin(double x, double y, double z) = 0;
    virtual void SetProjection(int32_t kind) = 0;
    virtual void RotateX(float degrees) = 0;
    virtual void RotateY(float degrees) = 0;
    virtual void RotateZ(float degrees) = 0;
    virtual void Pan(float dx, float dy) = 0;
    virtual void Reset() = 0;
    virtual void Setup(int32_t a, int32_t b, bool flag) = 0;
};

class OrthoCamera : public ViewCamera {
public:
    OrthoCamera();

    void SetOrtho(double left, double right, double bottom, double top) override;
    void SetNear(double value) override;
    void SetFar(double value) override;
    void SetOrigin(double x, double y, double z) override;
    void SetProjection(int32_t kind) override;
    void RotateX(float degrees) override;
    void RotateY(float degrees) override;
    void RotateZ(float degrees) override;
    void Pan(float dx, float dy) override;
    void Reset() override;
    void Setup(int32_t a, int32_t b, bool flag) override;

    // The pan and the turns as set.
    double PanX() const { return panX_; }
    const Matrix4& Turn() const { return turn_; }

    // True while the window and planes as set can be loaded.
    bool Sound() const;

    // The matrices loaded before Draw, for a viewport of width x height.
    Matrix4 ProjectionMatrix(int width, int height) const;
    Matrix4 ModelViewMatrix() const;

    // Runs after every call that changes the camera.
    std::function<void()> Changed;

private:
    void Remember();
    void Notify() {
        if (Changed) Changed();
    }

    double left_ = -10, right_ = 10, bottom_ = -10, top_ = 10;
    double near_ = -6000, far_ = 6000;
    // The last window and planes that could be loaded.
    double soundLeft_ = -10, soundRight_ = 10, soundBottom_ = -10, soundTop_ = 10;
    double soundNear_ = -6000, soundFar_ = 6000;
    double originX_ = 0, originY_ = 0, originZ_ = 0;
    int32_t projection_ = 1;
    Matrix4 turn_;
    double panX_ = 0, panY_ = 0;
    int32_t setupA_ = 0, setupB_ = 0;
    bool setupFlag_ = false;
};

}  // namespace mirvak
