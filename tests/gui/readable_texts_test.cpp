// Texts of the geometry window as they reach the screen: the captions of
// the four flight-group options read on their own colours, and the eight
// vertex lists show rows of 4-decimal values in full, not cut short.
#include <QGuiApplication>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>

#include <cmath>

#include "geometry_window_support.h"

namespace mirvak {
namespace {

using namespace geomtest;

double Luminance(QRgb c) {
    auto linear = [](int v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class ReadableTextsTest : public GeometryWindowTest {};

// The caption's strongest contrast with the option's colour, read from the
// screen, reaches 4.5 (the usual least for small text).
TEST_F(ReadableTextsTest, EachFlightGroupCaptionReadsOnItsColour) {
    h.window->propbar->Press("subtexture");
    QApplication::processEvents();
    for (ui::OptionButton* option : {g().redfgsel, g().yellowfgsel, g().bluefgsel, g().greenfgsel}) {
        SCOPED_TRACE(option->Caption());
        ASSERT_TRUE(option->isVisible());
        QStyleOptionButton style;
        style.initFrom(option);
        style.text = option->text();
        const QRect caption = option->style()->subElementRect(QStyle::SE_RadioButtonContents, &style, option);
        const QPoint at = option->mapToGlobal(caption.topLeft());
        const QImage shown = QGuiApplication::primaryScreen()
                                 ->grabWindow(0, at.x(), at.y(), caption.width(), caption.height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        const QRgb back = ui::FromVbColour(ui::BackColor(option)).rgb();
        double best = 1;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) best = std::max(best, Contrast(shown.pixel(x, y), back));
        EXPECT_GE(best, 4.5);
    }
}

// Rows up to mesh 99, face 9999 and values of 4 decimals with 3 digits
// before the point, more of them than a list shows at once (so that its
// scroll bar takes its room): each row takes no more width than the list
// gives it, so none is cut short, and the font stays readable.
TEST_F(ReadableTextsTest, TheVertexListsShowRowsOfFourDecimalValuesInFull) {
    Level("vertex");
    std::vector<std::string> rows;
    const float values[] = {0.7234f, -0.7234f, 18.6934f, -18.6934f, 123.4567f, -999.9999f, 5, -1, 0};
    for (int32_t m : {0, 9, 98})
        for (int32_t f : {0, 99, 9998})
            for (int32_t k = 0; k < 4; ++k)
                for (float v : values) rows.push_back(MakeListRow(RowKind::VertexRow, m, f, k, v));
    struct Case {
        ui::ListBox* list;
        const char* panel;
    };
    const Case cases[] = {
        {g().Xvertexlist, "subgeometry"},   {g().Yvertexlist, "subgeometry"},   {g().Zvertexlist, "subgeometry"},
        {g().Ivertnormlist, "subgeometry"}, {g().Jvertnormlist, "subgeometry"}, {g().Kvertnormlist, "subgeometry"},
        {g().Ucoordlist, "subtexture"},     {g().Vcoordlist, "subtexture"},
    };
    for (const Case& c : cases) {
        ui::ListBox& list = *c.list;
        SCOPED_TRACE(list.objectName().toStdString());
        h.window->propbar->Press(c.panel);
        list.SetRows(rows);
        QApplication::processEvents();
        ASSERT_TRUE(list.isVisible());
        EXPECT_GE(list.font().pointSizeF(), 6.0);
        for (int r = 0; r < list.ListCount(); ++r) {
            const QModelIndex index = list.model()->index(r, 0);
            QStyleOptionViewItem option;
            option.initFrom(&list);
            option.widget = &list;
            option.font = list.font();  // as the list gives its rows
            const int needs = list.itemDelegate()->sizeHint(option, index).width();
            const int has = list.visualRect(index).width();
            EXPECT_LE(needs, has) << list.List(r);
        }
        list.Clear();
    }
}

}  // namespace
}  // namespace mirvak
