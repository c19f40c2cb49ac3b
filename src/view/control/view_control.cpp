#include "view/control/view_control.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <optional>
#include <string_view>

#include "model/colour_value.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/units.h"
#include "util/memory_room.h"
#include "view/software_renderer.h"

namespace mirvak {

namespace {

// Names the selection replay starts with: the scene replaces it.
constexpr GLuint kNoName = 0xFFFFFFFFu;
constexpr size_t kFirstSelectBuffer = 1u << 16;
// The most OpenGL takes: its size is a GLsizei.
constexpr size_t kLargestSelectBuffer = static_cast<size_t>(std::numeric_limits<GLsizei>::max());

// The select buffer after one of size words overflowed: four times as large,
// as far as OpenGL takes and the memory there is allows (the larger one is
// made before the smaller goes); size when it cannot grow.
size_t LargerSelectBuffer(size_t size) {
    const size_t larger = size > kLargestSelectBuffer / 4 ? kLargestSelectBuffer : size * 4;
    const uint64_t bytes = uint64_t{larger} * sizeof(GLuint);
    const std::optional<uint64_t> room = AvailableMemory(bytes);
    if (room && bytes > *room) return size;
    return larger;
}

int16_t ButtonsHeld(Qt::MouseButtons buttons) {
    int mask = 0;
    if (buttons & Qt::LeftButton) mask |= ui::vbLeftButton;
    if (buttons & Qt::RightButton) mask |= ui::vbRightButton;
    if (buttons & Qt::MiddleButton) mask |= ui::vbMiddleButton;
    return static_cast<int16_t>(mask);
}

}  // namespace

// ---------------------------------------------------------------- painter

void ViewPainter::SetColor(int r, int g, int b) {
    glColor4f(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, 1.0f);
}

void ViewPainter::SetColorValue(int32_t value) {
    const ColourBytes c = BytesOfViewColour(value);
    SetColor(c.Red, c.Green, c.Blue);
}

// ---------------------------------------------------------------- quadric

void ViewQuadric::Cylinder(float baseRadius, float topRadius, float height, bool normals, int slices, int stacks) {
    struct {
        void Begin(GLenum mode) { glBegin(mode); }
        void Normal(float x, float y, float z) { glNormal3f(x, y, z); }
        void Vertex(float x, float y, float z) { glVertex3f(x, y, z); }
        void End() { glEnd(); }
    } gl;
    Strips(baseRadius, topRadius, height, normals, slices, stacks, gl);
}

// ---------------------------------------------------------------- buffer, lights

void ViewBuffer::Clear() { glClear(colourOnly_ ? GL_COLOR_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

void ViewLight::SetPosition(float x, float y, float z, float w) { position_ = {x, y, z, w}; }
void ViewLight::SetVector(float x, float y, float z) { vector_ = {x, y, z}; }
void ViewLight::SetEnabled(bool enabled) { enabled_ = enabled; }

void ViewLight::Apply() const {
    const GLenum light = static_cast<GLenum>(GL_LIGHT0 + index_ - 1);
    glLightfv(light, GL_POSITION, position_.data());
    glLightfv(light, GL_SPOT_DIRECTION, vector_.data());
    if (enabled_)
        glEnable(light);
    else
        glDisable(light);
}

ViewLights::ViewLights() {
    for (int i = 1; i <= 8; ++i) lights_.emplace_back(i);
}

ViewLight& ViewLights::Item(int32_t index) {
    if (index < 1 || index > static_cast<int32_t>(lights_.size())) index = 1;
    return lights_[static_cast<size_t>(index - 1)];
}

void ViewLights::Apply() const {
    for (const ViewLight& light : lights_) light.Apply();
}

// ---------------------------------------------------------------- textures

QImage KeyedTextureImage(const QImage& picture, const ViewImage& image) {
    QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    // A picture without alpha is opaque already: only a key has work to do.
    if (!image.KeyEnabled() && !picture.hasAlphaChannel()) return rgba;
    const ColourBytes key = BytesOfViewColour(image.KeyColor());
    const int keyRed = key.Red, keyGreen = key.Green, keyBlue = key.Blue;
    for (int y = 0; y < rgba.height(); ++y) {
        uchar* row = rgba.scanLine(y);
        for (int x = 0; x < rgba.width(); ++x) {
            uchar* p = row + 4 * x;
            const bool keyed = image.KeyEnabled() && std::abs(p[0] - keyRed) <= image.ToleranceRed() &&
                               std::abs(p[1] - keyGreen) <= image.ToleranceGreen() &&
                               std::abs(p[2] - keyBlue) <= image.ToleranceBlue();
            p[3] = keyed ? 0 : 255;
        }
    }
    return rgba;
}

bool ViewTexture::FromPicture(const QImage& picture, float scale) {
    if (picture.isNull()) return false;
    QImage source = picture;
    if (scale > 0 && scale != 1.0f && std::isfinite(scale)) {
        const int w = std::max(1, static_cast<int>(std::lround(picture.width() * static_cast<double>(scale))));
        const int h = std::max(1, static_cast<int>(std::lround(picture.height() * static_cast<double>(scale))));
        source = picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    if (image_.KeyEnabled()) {
        pixels_ = KeyedTextureImage(source, image_);
    } else {
        // The plain texture of a record and its keyed one with the key off
        // hold the same pixels: made once, shared.
        ViewControl::OpaquePixels& last = owner_.lastOpaque_;
        if (last.pixels.isNull() || last.source != source.cacheKey())
            last = {source.cacheKey(), KeyedTextureImage(source, image_)};
        pixels_ = last.pixels;
    }
    image_.width_ = pixels_.width();
    image_.height_ = pixels_.height();
    uploaded_ = false;
    ViewControl::CurrentScope scope(owner_);
    if (scope.Ready()) Upload();
    return true;
}

void ViewTexture::Bind() const { glBindTexture(GL_TEXTURE_2D, glName_); }

void ViewTexture::Renew() {
    image_ = ViewImage();
    pixels_ = QImage();
    uploaded_ = false;
    ViewControl::CurrentScope scope(owner_);
    if (scope.Ready() && glName_ != 0) Upload();
}

void ViewTexture::Upload() {
    if (glName_ == 0) {
        GLuint name = 0;
        glGenTextures(1, &name);
        glName_ = name;
    }
    glBindTexture(GL_TEXTURE_2D, glName_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (pixels_.isNull())
        // No picture: an empty image leaves the texture incomplete, so faces
        // that bind it are drawn in their colour alone.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixels_.width(), pixels_.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels_.constBits());
    uploaded_ = true;
}

// ---------------------------------------------------------------- control

ViewControl::CurrentScope::CurrentScope(ViewControl& view) : view_(view) {
    if (view_.currentDepth_ > 0) {
        ready_ = true;
    } else if (view_.ContextReady()) {
        view_.makeCurrent();
        made_ = true;
        ready_ = true;
    }
    if (ready_) ++view_.currentDepth_;
}

ViewControl::CurrentScope::~CurrentScope() {
    if (!ready_) return;
    --view_.currentDepth_;
    if (made_) view_.doneCurrent();
}

ViewControl::RepaintHold::RepaintHold(ViewControl& view) : view_(view) { ++view_.repaintHolds_; }

ViewControl::RepaintHold::~RepaintHold() {
    if (--view_.repaintHolds_ > 0 || !view_.repaintHeld_) return;
    view_.repaintHeld_ = false;
    // A hold may end as a want of memory passes, and the request may meet
    // one of its own: the guard is told, which asks every window for its
    // repaints again and tells the user.
    try {
        view_.update();
    } catch (const std::bad_alloc&) {
        ui::NoteToGuard(ui::GuardNote::WantOfMemoryUntold);
    }
}

ViewControl::ViewControl(QWidget* parent) : QOpenGLWidget(parent) {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setSamples(0);
    setFormat(format);
    // The view is opaque: a framebuffer without alpha keeps what blending
    // leaves in the alpha channel out of the window's composition.
    setTextureFormat(GL_RGB8);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // The control shows every change of its camera at its next repaint.
    ownCamera_.Changed = [this] {
        if (repaintHolds_ > 0)
            repaintHeld_ = true;
        else
            update();
    };
}

ViewControl::~ViewControl() {
    // The base class destroys the context after this object's members are
    // gone: its farewell must not reach them.
    if (QOpenGLContext* gl = context()) disconnect(gl, nullptr, this, nullptr);
    if (ContextReady()) {
        makeCurrent();
        for (auto& [handle, texture] : textures_) {
            const GLuint name = texture->GLName();
            if (name != 0) glDeleteTextures(1, &name);
        }
        doneCurrent();
    }
}

bool ViewControl::ContextReady() const { return contextMade_ && context() != nullptr && isValid(); }

void ViewControl::StartView() {
    if (started_) return;
    started_ = true;
    if (Init) Init();
    CurrentScope scope(*this);
    if (scope.Ready()) RaiseInitGL();
}

void ViewControl::RaiseInitGL() {
    if (initGLRaised_ || !started_) return;
    initGLRaised_ = true;
    if (InitGL) InitGL();
}

void ViewControl::Redraw() {
    const int64_t before = paints_;
    ui::RepaintNow(this);
    if (paints_ != before || !isVisible()) return;
    // The window system has not exposed the view yet (or holds its paint
    // back): draw into the view's framebuffer now and show it at the next
    // composition.
    CurrentScope scope(*this);
    if (!scope.Ready()) return;
    PaintFrame();
    update();
}

ViewTexture& ViewControl::NewTexture(uint32_t replacing) {
    if (replacing != 0) {
        auto it = textures_.find(replacing);
        if (it != textures_.end()) {
            it->second->Renew();
            return *it->second;
        }
    }
    const uint32_t handle = nextHandle_++;
    auto texture = std::make_unique<ViewTexture>(*this, handle);
    ViewTexture& made = *texture;
    textures_.emplace(handle, std::move(texture));
    return made;
}

ViewTexture* ViewControl::Texture(uint32_t handle) {
    auto it = textures_.find(handle);
    return it == textures_.end() ? nullptr : it->second.get();
}

void ViewControl::ReleaseTexture(uint32_t handle) {
    auto it = textures_.find(handle);
    if (it == textures_.end()) return;
    const GLuint name = it->second->GLName();
    if (name != 0) {
        CurrentScope scope(*this);
        if (scope.Ready()) glDeleteTextures(1, &name);
    }
    textures_.erase(it);
}

void ViewControl::CatchUp() {
    RaiseInitGL();
    UploadPendingTextures();
    if (deferred_) {
        std::function<void()> work = std::move(deferred_);
        deferred_ = nullptr;
        try {
            work();
        } catch (...) {
            // Still waiting, for the next paint (unless newer work took its
            // place meanwhile).
            if (!deferred_) deferred_ = std::move(work);
            throw;
        }
    }
}

void ViewControl::UploadPendingTextures() {
    for (auto& [handle, texture] : textures_)
        if (!texture->uploaded_ && (texture->HasPicture() || texture->GLName() != 0)) texture->Upload();
}

void ViewControl::initializeGL() {
    const bool renewed = contextMade_;
    contextMade_ = true;
    ++contextSerial_;
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &ViewControl::ContextAboutToGo, Qt::UniqueConnection);
    if (renewed) {
        initGLRaised_ = false;
        if (ContextRenewed) DeferToPaint(ContextRenewed);
    }
    if (reportedRenderer_) {
        softwareRenderer_ = IsSoftwareRenderer(reportedRenderer_->Renderer, reportedRenderer_->Vendor);
    } else {
        const auto text = [](GLenum name) {
            const GLubyte* value = glGetString(name);
            return value ? std::string_view(reinterpret_cast<const char*>(value)) : std::string_view();
        };
        softwareRenderer_ = IsSoftwareRenderer(text(GL_RENDERER), text(GL_VENDOR));
    }
    // (No exception goes back into the toolkit's set-up of the context: a
    // want of memory is told once the event under way is done.)
    try {
        if (RendererKnown) RendererKnown();
    } catch (const std::bad_alloc&) {
        ui::NoteToGuard(ui::GuardNote::WantOfMemoryUntold);
    }
}

void ViewControl::ContextAboutToGo() {
    // The textures and display lists go with the context; the textures keep
    // their pictures and are uploaded into the next one.
    for (auto& [handle, texture] : textures_) texture->ContextLost();
    initGLRaised_ = false;
}

void ViewControl::resizeGL(int, int) {}

void ViewControl::LoadCamera(const Matrix4* pick) {
    const qreal ratio = devicePixelRatioF();
    const int w = static_cast<int>(std::lround(width() * ratio)), h = static_cast<int>(std::lround(height() * ratio));
    glMatrixMode(GL_PROJECTION);
    Matrix4 projection = ViewSwitchA ? ownCamera_.ProjectionMatrix(w, h) : IdentityMatrix();
    if (pick) projection = Multiply(*pick, projection);
    glLoadMatrixd(projection.data());
    glMatrixMode(GL_MODELVIEW);
    const Matrix4 modelview = ViewSwitchA ? ownCamera_.ModelViewMatrix() : IdentityMatrix();
    glLoadMatrixd(modelview.data());
}

void ViewControl::paintGL() {
    ++currentDepth_;
    PaintFrame();
    --currentDepth_;
}

void ViewControl::PaintFrame() noexcept {
    try {
        PaintScene();
    } catch (const std::bad_alloc&) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ui::NoteToGuard(ui::GuardNote::WantOfMemoryUntold);
    }
}

void ViewControl::PaintScene() {
    ++paints_;
    const qreal ratio = devicePixelRatioF();
    glViewport(0, 0, static_cast<GLsizei>(std::lround(width() * ratio)),
               static_cast<GLsizei>(std::lround(height() * ratio)));
    if (!started_) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    CatchUp();
    LoadCamera(nullptr);
    lights_.Apply();
    if (ViewSwitchB) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (Draw) Draw();
}

bool ViewControl::PickAt(float x, float y) {
    std::vector<int32_t> items;
    if (!SelectAt(x, y, items)) return false;
    if (Pick) Pick(items);
    update();
    return true;
}

bool ViewControl::SelectAt(float x, float y, std::vector<int32_t>& items) {
    items.clear();
    if (!started_) return false;
    CurrentScope scope(*this);
    if (!scope.Ready()) return false;
    CatchUp();

    const qreal ratio = devicePixelRatioF();
    const double vw = std::lround(width() * ratio), vh = std::lround(height() * ratio);
    if (vw <= 0 || vh <= 0) return false;
    glViewport(0, 0, static_cast<GLsizei>(vw), static_cast<GLsizei>(vh));
    // The picking square, centred on the pointer, in window coordinates
    // (y upwards).
    const double region = kPickRegion * ratio;
    const double wx = x * ratio, wy = vh - y * ratio;
    Matrix4 pick = Multiply(TranslationMatrix((vw - 2 * wx) / region, (vh - 2 * wy) / region, 0),
                            Matrix4{vw / region, 0, 0, 0, 0, vh / region, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});

    // While the records do not fit, the scene is replayed with more room, as
    // long as the buffer can grow. The buffer keeps its size for the next
    // pick.
    if (selectBuffer_.size() < kFirstSelectBuffer) selectBuffer_.assign(kFirstSelectBuffer, 0);
    GLint hits = -1;
    for (;;) {
        glSelectBuffer(static_cast<GLsizei>(selectBuffer_.size()), selectBuffer_.data());
        glRenderMode(GL_SELECT);
        glInitNames();
        glPushName(kNoName);
        LoadCamera(&pick);
        selecting_ = true;
        try {
            if (Draw) Draw();
        } catch (...) {
            // (a want of memory while a list is compiled for the pick)
            selecting_ = false;
            glRenderMode(GL_RENDER);
            throw;
        }
        selecting_ = false;
        hits = glRenderMode(GL_RENDER);
        if (hits >= 0) break;
        const size_t larger = LargerSelectBuffer(selectBuffer_.size());
        if (larger == selectBuffer_.size()) break;
        try {
            std::vector<uint32_t> buffer(larger);
            selectBuffer_.swap(buffer);
        } catch (const std::bad_alloc&) {
            break;
        }
    }

    // The records, each whole. After an overflow the buffer holds those that
    // fitted, the last perhaps cut short: the whole ones still tell what lies
    // under the pointer.
    size_t at = 0;
    for (GLint h = 0; (hits < 0 || h < hits) && at + 3 <= selectBuffer_.size(); ++h) {
        const size_t end = at + 3 + selectBuffer_[at];
        if (end > selectBuffer_.size()) break;
        for (size_t k = at; k < end; ++k) items.push_back(static_cast<int32_t>(selectBuffer_[k]));
        at = end;
    }
    return true;
}

void ViewControl::mousePressEvent(QMouseEvent* event) { Press(event, false); }

void ViewControl::mouseDoubleClickEvent(QMouseEvent* event) { Press(event, true); }

void ViewControl::Press(QMouseEvent* event, bool doubleClick) {
    const QPointF p = event->position();
    const int16_t button = static_cast<int16_t>(ui::VbButton(event->button()));
    if (ViewSwitchD && MouseDown)
        MouseDown(button, static_cast<int16_t>(ui::VbShift(event->modifiers())), static_cast<float>(p.x()),
                  static_cast<float>(p.y()));
    if (ViewSwitchC && (doubleClick || ViewNumberB != 2) && button == ViewNumberA)
        PickAt(static_cast<float>(p.x()), static_cast<float>(p.y()));
    event->accept();
}

void ViewControl::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    if (ViewSwitchD && MouseMove)
        MouseMove(ButtonsHeld(event->buttons()), static_cast<int16_t>(ui::VbShift(event->modifiers())),
                  static_cast<float>(p.x()), static_cast<float>(p.y()));
    event->accept();
}

void ViewControl::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    if (ViewSwitchD && MouseUp)
        MouseUp(static_cast<int16_t>(ui::VbButton(event->button())),
                static_cast<int16_t>(ui::VbShift(event->modifiers())), static_cast<float>(p.x()),
                static_cast<float>(p.y()));
    event->accept();
}

}  // namespace mirvak
