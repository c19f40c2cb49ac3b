// The "Processing" window's caption shows the mesh names it quotes from
// files as they are: a DXF layer named with markup, imported (the vertex
// normals' caption) and then written into an OPT file ("Writing " and the
// name), shows its tags as characters, loads no image and makes no link.
#include <gtest/gtest.h>
#include <QAction>
#include <QImage>

#include "app/gui/frmstatusbar.h"
#include "import_fixture.h"

namespace mirvak {
namespace {

using namespace importtest;

// What the caption showed at one step of the progress bar.
struct CaptionSeen {
    Qt::TextFormat format;
    QString text;
    int hintWidth;      // the width the label asks for
    int literalWidth;   // the width of its text as characters
    int redPixels;      // pixels of the image the markup names
    std::string shown;  // the text as drawn
    int shownWidth;     // its width
    int room;           // the width the label draws in
    bool inWindow;      // the label lies wholly inside the window
    int windowWidth;
};

class ProcessingCaptionTest : public ImportFixture {
protected:
    void SetUp() override {
        Make(false);
        std::array<uint8_t, 1024> palette{};
        ASSERT_EQ(
            WriteFileAtomically(start, "default.bmp", EncodeTextureBitmap(8, 8, palette, std::vector<uint8_t>(64, 1))),
            "");
        QImage red(12, 12, QImage::Format_RGB32);
        red.fill(Qt::red);
        redPath = start + "/red.png";
        ASSERT_TRUE(red.save(QString::fromStdString(redPath)));
        QObject::connect(Status().progressbar, &QProgressBar::valueChanged, [this] { Record(); });
    }

    frmstatusbar& Status() { return *W().statusbarWindow; }

    void Record() {
        ui::Label& label = *Status().progresstext;
        if (label.text().isEmpty()) return;
        const QImage shown = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
        int red = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb c = shown.pixel(x, y);
                if (qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80) ++red;
            }
        const QString shownText = QString::fromStdString(label.ShownText());
        const QRect inWindow(label.mapTo(&Status(), QPoint(0, 0)), label.size());
        seen.push_back({label.textFormat(), label.text(), label.sizeHint().width(),
                        label.fontMetrics().horizontalAdvance(label.text()), red, shownText.toStdString(),
                        label.fontMetrics().horizontalAdvance(shownText), label.contentsRect().width(),
                        Status().rect().contains(inWindow), Status().width()});
    }

    std::string redPath;
    std::vector<CaptionSeen> seen;
};

TEST_F(ProcessingCaptionTest, MarkupInAMeshNameShowsAsCharacters) {
    const std::string name = "<b>L</b> <img src=\"" + redPath + "\"> <a href=\"x\">a</a>";
    const std::string dxf = "  0\nSECTION\n  2\nENTITIES\n  0\n3DFACE\n  8\n" + name +
                            "\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n 12\n0\n 22\n1\n 32\n0\n"
                            "  0\nENDSEC\n  0\nEOF\n";
    ASSERT_EQ(WriteFileAtomically(start, "layer.dxf", dxf), "");

    struct Case {
        const char* command;
        std::function<void()> run;
        std::string caption;  // what the caption shows last
    };
    const Case cases[] = {
        {"import .DXF",
         [&] {
             Dialogs().QueueOpenFile(ui::FileChoice{start + "/layer.dxf", "layer.dxf"});
             W().Item("dxfimportmenu")->trigger();
             ASSERT_EQ(S().MeshNames.back(), name);
         },
         name + " LOD 1 Face 1 Vertex 3"},
        {"create .OPT (XvT)",
         [&] {
             // Every mesh on the imported texture, so that the file can be written.
             for (Mesh& mesh : S().Meshes)
                 for (Face& face : mesh.LODs[0].Faces) face.TextureNames[0] = "default.bmp";
             W().Item("optxvtcreatemenu")->trigger();
             EXPECT_TRUE(fs::exists(project + "/proj(xvt).opt"));
         },
         "Writing " + name},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        seen.clear();
        c.run();
        EXPECT_TRUE(Dialogs().MsgBoxPrompts().empty());
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().text, QString::fromStdString(c.caption));
        for (const CaptionSeen& s : seen) {
            SCOPED_TRACE(s.text.toStdString());
            EXPECT_EQ(s.format, Qt::PlainText);
            // As markup the tags would take no room and the image would show.
            EXPECT_GE(s.hintWidth, s.literalWidth);
            EXPECT_EQ(s.redPixels, 0);
        }
    }
}

// A caption longer than the window is wide (a long layer name) shows whole
// in its start and its end, the middle left out: the name's start and the
// counts stay readable, within the window.
TEST_F(ProcessingCaptionTest, ALongCaptionKeepsItsStartAndItsCountsInTheWindow) {
    std::string name = "Starboard wing root plating";
    while (name.size() < 300) name += ", forward section and its panels";
    const std::string dxf = "  0\nSECTION\n  2\nENTITIES\n  0\n3DFACE\n  8\n" + name +
                            "\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n 12\n0\n 22\n1\n 32\n0\n"
                            "  0\nENDSEC\n  0\nEOF\n";
    ASSERT_EQ(WriteFileAtomically(start, "long.dxf", dxf), "");

    struct Case {
        const char* command;
        std::function<void()> run;
        std::string start, end;  // of the caption shown last
    };
    const Case cases[] = {
        {"import .DXF",
         [&] {
             Dialogs().QueueOpenFile(ui::FileChoice{start + "/long.dxf", "long.dxf"});
             W().Item("dxfimportmenu")->trigger();
             ASSERT_EQ(S().MeshNames.back(), name);
         },
         "Starboard wing root", " LOD 1 Face 1 Vertex 3"},
        {"create .OPT (XvT)",
         [&] {
             for (Mesh& mesh : S().Meshes)
                 for (Face& face : mesh.LODs[0].Faces) face.TextureNames[0] = "default.bmp";
             W().Item("optxvtcreatemenu")->trigger();
         },
         "Writing Starboard wing root", "its panels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        seen.clear();
        c.run();
        ASSERT_FALSE(seen.empty());
        const CaptionSeen& last = seen.back();
        EXPECT_GT(last.literalWidth, last.windowWidth);
        EXPECT_TRUE(last.inWindow);
        EXPECT_LE(last.shownWidth, last.room) << last.shown;
        EXPECT_TRUE(last.shown.starts_with(c.start)) << last.shown;
        EXPECT_TRUE(last.shown.ends_with(c.end)) << last.shown;
        // The most of the window the caption may take: little is left out.
        EXPECT_GE(last.room, last.windowWidth * 3 / 4);
    }
}

}  // namespace
}  // namespace mirvak
