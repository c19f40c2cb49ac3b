/*
 * Builds column-major 4x4 matrices and keeps an orthographic camera: a view box with near and far
 * planes, a turn built from rotations, a pan and an origin. Every setter but Setup calls Notify.
 * The two matrix getters read the last box that passed Sound, with the turn, pan and origin.
 */
#include "view/control/view_camera.h"

#include <cmath>

namespace mirvak {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

Matrix4 IdentityMatrix() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// Element (row, col) is the sum over k of a(row, k) times b(k, col), so the result applied to a
// point applies b first, then a.
Matrix4 Multiply(const Matrix4& a, const Matrix4& b) {
    Matrix4 r{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[col * 4 + k];
            r[col * 4 + row] = sum;
        }
    return r;
}

// The axis is scaled to unit length; a zero or non-finite length gives the identity. For 90
// degrees about z, c = 0, s = 1 and t = 1, so the first column is (0, 1, 0): x maps onto y.
Matrix4 RotationMatrix(double degrees, double x, double y, double z) {
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length == 0 || !std::isfinite(length)) return IdentityMatrix();
    x /= length;
    y /= length;
    z /= length;
    const double radians = degrees * kPi / 180.0;
    const double c = std::cos(radians), s = std::sin(radians), t = 1 - c;
    // Column-major: element (row, col) at col * 4 + row.
    return {t * x * x + c,
            t * x * y + s * z,
            t * x * z - s * y,
            0,
            t * x * y - s * z,
            t * y * y + c,
            t * y * z + s * x,
            0,
            t * x * z + s * y,
            t * y * z - s * x,
            t * z * z + c,
            0,
            0,
            0,
            0,
            1};
}

Matrix4 TranslationMatrix(double x, double y, double z) {
    Matrix4 m = IdentityMatrix();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

// Maps the box onto -1..1 on each axis, with z negated. With left -2 and right 2, m[0] = 0.5 and
// m[12] = 0. Equal bounds would divide by zero.
Matrix4 OrthoMatrix(double left, double right, double bottom, double top, double nearPlane, double farPlane) {
    Matrix4 m = IdentityMatrix();
    m[0] = 2 / (right - left);
    m[5] = 2 / (top - bottom);
    m[10] = -2 / (farPlane - nearPlane);
    m[12] = -(right + left) / (right - left);
    m[13] = -(top + bottom) / (top - bottom);
    m[14] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return m;
}

OrthoCamera::OrthoCamera() : turn_(IdentityMatrix()) {}

// The differences are checked too, because finite bounds of -1e308 and 1e308 give an infinite
// width. A reversed box, with left above right, still passes.
bool OrthoCamera::Sound() const {
    const double values[] = {left_, right_, bottom_, top_, near_, far_};
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return left_ != right_ && bottom_ != top_ && near_ != far_ && std::isfinite(right_ - left_) &&
           std::isfinite(top_ - bottom_) && std::isfinite(far_ - near_);
}

// Notifies even for an unsound box, but only a sound one replaces the copies the projection reads,
// so a bad value keeps the last good box.
void OrthoCamera::Remember() {
    Notify();
    if (!Sound()) return;
    soundLeft_ = left_;
    soundRight_ = right_;
    soundBottom_ = bottom_;
    soundTop_ = top_;
    soundNear_ = near_;
    soundFar_ = far_;
}

void OrthoCamera::SetOrtho(double left, double right, double bottom, double top) {
    left_ = left;
    right_ = right;
    bottom_ = bottom;
    top_ = top;
    Remember();
}

void OrthoCamera::SetNear(double value) {
    near_ = value;
    Remember();
}

void OrthoCamera::SetFar(double value) {
    far_ = value;
    Remember();
}

void OrthoCamera::SetOrigin(double x, double y, double z) {
    originX_ = x;
    originY_ = y;
    originZ_ = z;
    Notify();
}

void OrthoCamera::SetProjection(int32_t kind) {
    projection_ = kind;
    Notify();
}

// The new rotation is multiplied in front, so it acts after earlier turns, about the view's fixed
// axes.
void OrthoCamera::RotateX(float degrees) {
    turn_ = Multiply(RotationMatrix(degrees, 1, 0, 0), turn_);
    Notify();
}

void OrthoCamera::RotateY(float degrees) {
    turn_ = Multiply(RotationMatrix(degrees, 0, 1, 0), turn_);
    Notify();
}

void OrthoCamera::RotateZ(float degrees) {
    turn_ = Multiply(RotationMatrix(degrees, 0, 0, 1), turn_);
    Notify();
}

// Applied after the turn, the pan moves along screen axes.
void OrthoCamera::Pan(float dx, float dy) {
    panX_ += static_cast<double>(dx);
    panY_ += static_cast<double>(dy);
    Notify();
}

void OrthoCamera::Reset() {
    turn_ = IdentityMatrix();
    panX_ = 0;
    panY_ = 0;
    Notify();
}

// Stores the three values without calling Notify, unlike the other setters.
void OrthoCamera::Setup(int32_t a, int32_t b, bool flag) {
    setupA_ = a;
    setupB_ = b;
    setupFlag_ = flag;
}

// A box of -1..1 each way in a 200 by 100 window gives centre 0 and half 1 * 200 / 100 = 2, so
// left is -2 and right is 2. A size of zero or less keeps the box.
Matrix4 OrthoCamera::ProjectionMatrix(int width, int height) const {
    double left = soundLeft_, right = soundRight_, bottom = soundBottom_, top = soundTop_;
    if (width > 0 && height > 0 && width != height) {
        // Widen the longer side about the window's centre.
        if (width > height) {
            const double centre = (left + right) / 2, half = (right - left) / 2 * width / height;
            left = centre - half;
            right = centre + half;
        } else {
            const double centre = (bottom + top) / 2, half = (top - bottom) / 2 * height / width;
            bottom = centre - half;
            top = centre + half;
        }
    }
    return OrthoMatrix(left, right, bottom, top, soundNear_, soundFar_);
}

// The origin is moved to zero first, so turns happen about it, and the pan comes last.
Matrix4 OrthoCamera::ModelViewMatrix() const {
    return Multiply(TranslationMatrix(panX_, panY_, 0),
                    Multiply(turn_, TranslationMatrix(-originX_, -originY_, -originZ_)));
}

}  // namespace mirvak
