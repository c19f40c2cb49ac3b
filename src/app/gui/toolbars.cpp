/*
 * Draws the toolbar icons at run time with QPainter and fills the display and panel toolbars from
 * static tables. Draw picks a picture by key string, built from a few shape helpers, and
 * ToolbarIcon renders it into a transparent 24-pixel pixmap. Each builder walks its table in
 * order, so the nth row is the button whose index constant is n: "mesh" is the sixth row and
 * dispbar_index::Mesh is 6. Only check buttons get icons.
 */
#include "app/gui/toolbars.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace mirvak {

namespace {

// Width and height of every icon in pixels; every coordinate below assumes this 24x24 grid.
constexpr int kIconSize = 24;

// Two 11-pixel squares offset by 5 pixels, with their four corner pairs joined to form an oblique
// cube.
void WireCube(QPainter& p) {
    p.setPen(QPen(QColor(30, 60, 140), 1.5));
    p.drawRect(QRectF(4, 9, 11, 11));
    p.drawRect(QRectF(9, 4, 11, 11));
    p.drawLine(QPointF(4, 9), QPointF(9, 4));
    p.drawLine(QPointF(15, 9), QPointF(20, 4));
    p.drawLine(QPointF(4, 20), QPointF(9, 15));
    p.drawLine(QPointF(15, 20), QPointF(20, 15));
}

// A 4x4 grid of 4-pixel cells covering 4 to 20 on both axes, with (x+y)%2 alternating the two
// colours. alpha applies to both colours, so 90 gives the faded look.
void Checker(QPainter& p, int alpha) {
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            p.fillRect(QRectF(4 + x * 4, 4 + y * 4, 4, 4),
                       (x + y) % 2 ? QColor(200, 120, 40, alpha) : QColor(250, 230, 160, alpha));
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(QRectF(4, 4, 16, 16));
}

// Corners lie on a circle of radius 8.5 around (12, 12.5), starting at the top. For example,
// corners=3 gives angles -90, 30 and 150 degrees. Spokes join each corner to the centre, and the
// brush is cleared afterwards, leaving the painter without a fill.
void Polygon(QPainter& p, int corners, const QColor& fill) {
    QPolygonF poly;
    for (int i = 0; i < corners; ++i) {
        const double a = -M_PI / 2 + 2 * M_PI * i / corners;
        poly << QPointF(12 + 8.5 * std::cos(a), 12.5 + 8.5 * std::sin(a));
    }
    p.setPen(QPen(QColor(30, 60, 140), 1.5));
    p.setBrush(fill);
    p.drawPolygon(poly);
    p.setBrush(Qt::NoBrush);
    for (const QPointF& corner : poly) p.drawLine(corner, QPointF(12, 12.5));
}

// The pixel size is the box height truncated; an 11-pixel box gives 11-pixel bold text.
void Letter(QPainter& p, const QString& text, const QRectF& box) {
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(static_cast<int>(box.height()));
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(box, Qt::AlignCenter, text);
}

// a is the direction of the shaft. Each head stroke runs 5 pixels back from the tip, turned 2.6/6
// (about 0.43) radians to either side.
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour) {
    p.setPen(QPen(colour, 2));
    p.drawLine(from, to);
    const double a = std::atan2(to.y() - from.y(), to.x() - from.x());
    for (double side : {2.6, -2.6})
        p.drawLine(to, to - QPointF(5 * std::cos(a + side / 6), 5 * std::sin(a + side / 6)));
}

// An unrecognised key draws nothing, which leaves the icon fully transparent. "geometry", "mesh",
// "wireframe" and "perspective" all draw the same cube.
void Draw(QPainter& p, const std::string& key) {
    if (key == "mesh" || key == "wireframe" || key == "geometry") {
        WireCube(p);
    } else if (key == "high level") {
        Polygon(p, 8, QColor(190, 210, 250));
    } else if (key == "low level") {
        Polygon(p, 3, QColor(190, 210, 250));
    } else if (key == "face") {
        p.setPen(QPen(QColor(30, 60, 140), 1.5));
        p.setBrush(QColor(90, 140, 230));
        p.drawPolygon(QPolygonF({QPointF(12, 3), QPointF(21, 20), QPointF(3, 20)}));
    } else if (key == "vertex") {
        const QPolygonF tri({QPointF(12, 4), QPointF(20, 19), QPointF(4, 19)});
        p.setPen(QPen(QColor(120, 120, 120), 1));
        p.drawPolygon(tri);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 30, 30));
        for (const QPointF& c : tri) p.drawEllipse(c, 3, 3);
    } else if (key == "texture") {
        Checker(p, 255);
    } else if (key == "norm" || key == "no norm") {
        p.setPen(QPen(QColor(30, 60, 140), 1.5));
        p.drawLine(QPointF(3, 19), QPointF(21, 19));
        Arrow(p, QPointF(12, 19), QPointF(12, 4), QColor(0, 150, 0));
        // "no norm" is the "norm" picture with a red slash across it.
        if (key == "no norm") {
            p.setPen(QPen(QColor(210, 0, 0), 2));
            p.drawLine(QPointF(4, 4), QPointF(20, 16));
        }
    } else if (key == "hitzone") {
        p.setPen(QPen(QColor(160, 0, 0), 1.5, Qt::DashLine));
        p.drawRect(QRectF(3, 3, 18, 18));
        p.setPen(QPen(QColor(160, 0, 0), 1.5));
        p.drawLine(QPointF(12, 7), QPointF(12, 17));
        p.drawLine(QPointF(7, 12), QPointF(17, 12));
    } else if (key == "rotation") {
        p.setPen(QPen(QColor(30, 60, 140), 2));
        // Qt arc angles are in sixteenths of a degree: the arc starts at the top (90) and sweeps
        // 270 degrees counter-clockwise.
        p.drawArc(QRectF(4, 4, 16, 16), 90 * 16, 270 * 16);
        Arrow(p, QPointF(8, 4.5), QPointF(12.5, 4), QColor(30, 60, 140));
    } else if (key == "hardpoint") {
        p.setPen(QPen(QColor(90, 90, 90), 1.5));
        p.drawEllipse(QPointF(12, 12), 7, 7);
        p.drawLine(QPointF(12, 2), QPointF(12, 22));
        p.drawLine(QPointF(2, 12), QPointF(22, 12));
        p.setBrush(QColor(210, 0, 0));
        p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
    } else if (key == "engine glow") {
        // The gradient fades to full transparency at radius 10, matching the ellipse, so the glow
        // has no hard edge.
        QRadialGradient glow(QPointF(12, 12), 10);
        glow.setColorAt(0, QColor(255, 255, 220));
        glow.setColorAt(0.4, QColor(255, 180, 40));
        glow.setColorAt(1, QColor(255, 60, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(QPointF(12, 12), 10, 10);
    } else if (key == "subgeometry") {
        WireCube(p);
        Letter(p, "1", QRectF(13, 13, 11, 11));
    } else if (key == "subtexture") {
        Checker(p, 255);
        Letter(p, "2", QRectF(13, 13, 11, 11));
    } else if (key == "subtransparency") {
        // Unlike subgeometry and subtexture, this icon has no digit and differs from the texture
        // checker only by its lower alpha.
        Checker(p, 90);
    } else if (key == "subillumination") {
        p.setPen(QPen(QColor(220, 160, 0), 1.5));
        // Eight rays, one every 45 degrees, run from radius 6 to radius 10 around the sun disc.
        for (int i = 0; i < 8; ++i) {
            const double a = M_PI * i / 4;
            p.drawLine(QPointF(12 + 6 * std::cos(a), 12 + 6 * std::sin(a)),
                       QPointF(12 + 10 * std::cos(a), 12 + 10 * std::sin(a)));
        }
        p.setBrush(QColor(255, 220, 40));
        p.drawEllipse(QPointF(12, 12), 4.5, 4.5);
    } else if (key == "perspective") {
        WireCube(p);
    } else if (key == "top" || key == "right" || key == "front") {
        p.setPen(QPen(QColor(30, 60, 140), 1.5));
        p.drawRect(QRectF(4, 4, 16, 16));
        // The label is the key's first character uppercased: "top" gives T and "front" gives F.
        Letter(p, QString(QChar(key[0])).toUpper(), QRectF(4, 4, 16, 16));
    }
}

}  // namespace

QIcon ToolbarIcon(const std::string& key) {
    QPixmap pixmap(kIconSize, kIconSize);
    // Filling with transparent first means undrawn pixels show the toolbar behind the icon.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    Draw(painter, key);
    // Painting is ended before the pixmap is handed to QIcon.
    painter.end();
    return QIcon(pixmap);
}

void BuildDisplayToolbar(ui::Toolbar& dispbar) {
    using Style = ui::Toolbar::ButtonStyle;
    struct Button {
        const char* key;
        const char* toolTip;
        const char* tag;
        Style style;
        bool pressed;
    };
    // Built once; rows sharing a tag form one group, and each group has exactly one row pressed at
    // start (high level, mesh, wireframe, norm). "no norm" sits before "norm" even though "norm"
    // is the pressed one.
    static const Button buttons[dispbar_index::Count] = {
        {"", "", "", Style::Placeholder, false},
        {"high level", "High Level", "lodgroup", Style::Check, true},
        {"low level", "Low Level", "lodgroup", Style::Check, false},
        {"", "", "", Style::Separator, false},
        {"", "", "", Style::Separator, false},
        {"mesh", "Mesh", "geogroup", Style::Check, true},
        {"face", "Face", "geogroup", Style::Check, false},
        {"vertex", "Vertex", "geogroup", Style::Check, false},
        {"", "", "", Style::Separator, false},
        {"", "", "", Style::Separator, false},
        {"wireframe", "Wireframe", "rendergroup", Style::Check, true},
        {"texture", "Texture", "rendergroup", Style::Check, false},
        {"", "", "", Style::Separator, false},
        {"", "", "", Style::Separator, false},
        {"no norm", "Hide Normals", "normalgroup", Style::Check, false},
        {"norm", "Show Normals", "normalgroup", Style::Check, true},
    };
    for (const Button& b : buttons) {
        // Separators and placeholders get an empty icon.
        const QIcon icon = b.style == Style::Check ? ToolbarIcon(b.key) : QIcon();
        const int index = dispbar.AddButton(b.key, b.toolTip, b.style, icon, b.tag);
        dispbar.SetValue(index, b.pressed);
    }
}

void BuildPanelToolbar(ui::Toolbar& propbar) {
    using Style = ui::Toolbar::ButtonStyle;
    struct Button {
        const char* key;
        const char* toolTip;
        Style style;
        bool pressed, shown, enabled;
    };
    // At start, subtexture is disabled and subtransparency and subillumination are hidden.
    // subtransparency is marked pressed while hidden.
    static const Button buttons[propbar_index::Count] = {
        {"geometry", "Geometry", Style::Check, true, true, true},
        {"texture", "Texture", Style::Check, false, true, true},
        {"hitzone", "Hitzone", Style::Check, false, true, true},
        {"rotation", "Transformation", Style::Check, false, true, true},
        {"hardpoint", "Hardpoint", Style::Check, false, true, true},
        {"engine glow", "Engine Glow", Style::Check, false, true, true},
        {"", "", Style::Placeholder, false, true, true},
        {"", "", Style::Placeholder, false, true, true},
        {"subgeometry", "Geometry", Style::Check, true, true, true},
        {"subtexture", "Texture", Style::Check, false, true, false},
        {"subtransparency", "Transparency", Style::Check, true, false, true},
        {"subillumination", "Illumination", Style::Check, false, false, true},
    };
    for (const Button& b : buttons) {
        const QIcon icon = b.style == Style::Check ? ToolbarIcon(b.key) : QIcon();
        const int index = propbar.AddButton(b.key, b.toolTip, b.style, icon);
        // Placeholders are given the toolbar's own button width from ButtonWidthTwips, so each gap
        // is one button wide.
        if (b.style == Style::Placeholder) propbar.SetButtonWidthTwips(index, propbar.ButtonWidthTwips());
        propbar.SetValue(index, b.pressed);
        propbar.SetButtonVisible(index, b.shown);
        propbar.SetButtonEnabled(index, b.enabled);
    }
}

}  // namespace mirvak
