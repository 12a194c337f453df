// The interface as a player reads it: Qt's own buttons in Chinese, menus and messages in the
// chosen Chinese sans face, the guide window that shows only the guide, and the photographs and
// the guide's pictures drawn sharp at the desktop's scale (the same program runs again at
// QT_SCALE_FACTOR=1.5 and 2).
#include "shell/about_frm.h"
#include "shell/help_window.h"
#include "shell/interface_text.h"
#include "shell/start_frm.h"
#include "table/game_frm.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QUrl>

#include <cmath>
#include <cstdlib>

using namespace cuiling;

class TstInterface : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void standardButtonsInChinese_data();
    void standardButtonsInChinese();
    void interfaceFontIsChosenSans();
    void guideWindowShowsOnlyTheGuide();
    void guideDrawingsReadNoOtherFile_data();
    void guideDrawingsReadNoOtherFile();
    void guidePicturesAtTheScreensPixels();
    void photographsMatchTheScale_data();
    void photographsMatchTheScale();
};

void TstInterface::initTestCase() {
    installInterfaceText();
}

void TstInterface::standardButtonsInChinese_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("ok") << int(QMessageBox::Ok) << QStringLiteral("确定");
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << QStringLiteral("取消");
    QTest::newRow("yes") << int(QMessageBox::Yes) << QStringLiteral("是(Y)");
}

void TstInterface::standardButtonsInChinese() {
    QFETCH(int, button);
    QFETCH(QString, text);
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("提示"), QStringLiteral("请点确定退出"),
                    QMessageBox::StandardButton(button));
    QCOMPARE(box.button(QMessageBox::StandardButton(button))->text().remove(QLatin1Char('&')),
             text);
}

void TstInterface::interfaceFontIsChosenSans() {
    const QString chosen = interfaceFont().families().value(0);
    QVERIFY2(interfaceFamilies().contains(chosen), qPrintable("no interface face: " + chosen));

    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("提示"), QStringLiteral("请输入姓名!"),
                    QMessageBox::Ok);
    auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(text);
    GameFrm table;
    QMenu* game = table.findChild<QMenu*>(QStringLiteral("Mud_G"));
    QVERIFY(game);
    QLineEdit field;
    // What fontconfig really hands out, not just what was asked for.
    for (const QWidget* widget : std::initializer_list<const QWidget*>{
             text, box.button(QMessageBox::Ok), game, table.menuBar(), &field})
        QCOMPARE(QFontInfo(widget->font()).family(), chosen);
    // The player's name and the "分" beside the score are plain interface text at their own
    // size; the table's other labels keep their own faces.
    for (const char* name : {"Label13", "Label8"}) {
        const auto* label = table.findChild<QWidget*>(QLatin1String(name));
        QVERIFY2(label, name);
        QCOMPARE(QFontInfo(label->font()).family(), chosen);
        QCOMPARE(label->font().pointSizeF(), 9.0);
    }
    const auto* stake = table.findChild<QLabel*>(QStringLiteral("Label16"));
    QVERIFY(stake);
    QCOMPARE(stake->font().family(), QStringLiteral("宋体"));
}

void TstInterface::guideWindowShowsOnlyTheGuide() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("guide")));
    const QString guide = dir.filePath(QStringLiteral("guide/help.html"));
    QFile file(guide);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html><body><h1 id=\"top\">翠岭对局 帮助</h1>"
               "<img src=\"http://example.invalid/track.png\">"
               "<img src=\"../secret.png\"></body></html>");
    file.close();
    QFile secret(dir.filePath(QStringLiteral("secret.png")));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("not for the guide");
    secret.close();

    HelpWindow window(guide);
    QVERIFY(window.toPlainText().contains(QStringLiteral("翠岭对局 帮助")));
    QVERIFY(window.openExternalLinks() == false && window.openLinks() == false);
    // Asked the way the document asks when it draws the page.
    const auto load = [&window](const QString& url) {
        return window.document()->resource(QTextDocument::ImageResource, QUrl(url));
    };
    QVERIFY(load(QStringLiteral("http://example.invalid/track.png")).isNull());
    QVERIFY(load(QStringLiteral("../secret.png")).isNull());
    QVERIFY(
        load(QUrl::fromLocalFile(dir.filePath(QStringLiteral("secret.png"))).toString()).isNull());
    // The guide's own pictures are data: URLs, and they load.
    QVERIFY(!load(QStringLiteral("data:image/gif;base64,R0lGODlhAQABAAAAACw=")).isNull());

    // Nor does a drawing in the guide reach a file outside it through an SVG <image>.
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString outside = dir.filePath(QStringLiteral("red.png"));
    QVERIFY(red.save(outside));
    const QString drawing =
        QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' "
                       "xmlns:xlink='http://www.w3.org/1999/xlink' width='40' height='40'>"
                       "<image x='0' y='0' width='40' height='40' xlink:href='%1'/></svg>")
            .arg(outside);
    window.setHtml(QStringLiteral("<img src=\"data:image/svg+xml,%1\" width='40' height='40'>")
                       .arg(QString::fromLatin1(QUrl::toPercentEncoding(drawing))));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage shot = window.viewport()->grab().toImage();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            QVERIFY2(pixel.red() < 200 || pixel.green() > 100, "the outside picture shows");
        }
}

namespace {

// A gzip file of two stored blocks cut at `cut`: a compressed drawing whose bytes show its text,
// the word at the cut excepted, as a real compressor may leave them.
QByteArray gzipInTwoBlocks(const QByteArray& data, qsizetype cut) {
    quint32 crc = 0xffffffff;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
    const auto littleEndian = [&out](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += char(value >> (8 * i));
    };
    const auto block = [&](QByteArrayView part, bool last) {
        out += char(last ? 1 : 0);
        littleEndian(quint32(part.size()), 2);
        littleEndian(~quint32(part.size()), 2);
        out += part;
    };
    block(QByteArrayView(data).first(cut), false);
    block(QByteArrayView(data).sliced(cut), true);
    littleEndian(~crc, 4);
    littleEndian(quint32(data.size()), 4);
    return out;
}

} // namespace

// However a drawing in the guide names a picture file, the guide shows nothing of it: a drawing
// that could make the SVG reader fetch a file is not drawn at all. Each drawing here is a blue
// square and, where it is refused, a red picture from outside the guide's folder over it.
void TstInterface::guideDrawingsReadNoOtherFile_data() {
    QTest::addColumn<QString>("drawing"); // %1: the outside picture's path
    QTest::addColumn<bool>("compressed");
    QTest::addColumn<bool>("drawn");
    const QString head = QStringLiteral(
        "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
        "width='40' height='40'><rect width='40' height='40' fill='#0000ff'/>");
    const QString picture =
        QStringLiteral("image x='0' y='0' width='40' height='40' xlink:href='%1'/>");
    QTest::newRow("image under a prefix of its own")
        << head + "<é:" + picture.left(6) + "xmlns:é='http://www.w3.org/2000/svg' " +
               picture.mid(6) + "</svg>"
        << false << false;
    QTest::newRow("image in another namespace")
        << head + "<other:" + picture.left(6) + "xmlns:other='urn:other' " + picture.mid(6) +
               "</svg>"
        << false << false;
    QTest::newRow("image in a compressed drawing")
        << head + "<" + picture + "</svg>" << true << false;
    QTest::newRow("the word image in a comment")
        << head + "<!-- no <image> here --></svg>" << false << true;
}

void TstInterface::guideDrawingsReadNoOtherFile() {
    QFETCH(QString, drawing);
    QFETCH(bool, compressed);
    QFETCH(bool, drawn);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString outside = dir.filePath(QStringLiteral("red.png"));
    QVERIFY(red.save(outside));
    QByteArray bytes = QString(drawing).replace(QStringLiteral("%1"), outside).toUtf8();
    if (compressed) {
        bytes = gzipInTwoBlocks(bytes, bytes.indexOf("<image") + 4);
        QVERIFY(!bytes.contains("<image"));
    }

    QFile file(dir.filePath(QStringLiteral("help.html")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html><body><img src=\"data:image/svg+xml;base64," + bytes.toBase64() +
               "\" width='40' height='40'></body></html>");
    file.close();
    HelpWindow window(file.fileName());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage shot = window.viewport()->grab().toImage();
    int reds = 0;
    int blues = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            reds += pixel.red() > 200 && pixel.green() < 100 && pixel.blue() < 100;
            blues += pixel.blue() > 200 && pixel.red() < 100 && pixel.green() < 100;
        }
    QCOMPARE(reds, 0);
    QCOMPARE(blues > 0, drawn);
}

// A vector picture of the guide is drawn from its shapes at the screen's own pixels: stripes
// one device pixel wide stay black and white at every scale, where a picture made at its size
// on the page and enlarged turns them grey.
void TstInterface::guidePicturesAtTheScreensPixels() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const qreal ratio = qApp->devicePixelRatio();
    const int columns = qRound(40 * ratio); // the picture's width in device pixels
    QString stripes;
    for (int x = 0; x < columns; x += 2)
        stripes += QStringLiteral("<rect x='%1' y='0' width='1' height='%2'/>").arg(x).arg(columns);
    const QString svg = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='40' "
                                       "height='40' viewBox='0 0 %1 %1'>%2</svg>")
                            .arg(columns)
                            .arg(stripes);
    const QString guide = dir.filePath(QStringLiteral("help.html"));
    QFile file(guide);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<html><body style='margin:0; background-color:#ffffff'>"
                              "<img src=\"data:image/svg+xml,%1\" width='40' height='40'>"
                              "</body></html>")
                   .arg(QString::fromLatin1(QUrl::toPercentEncoding(svg)))
                   .toUtf8());
    file.close();

    HelpWindow window(guide);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage shot = window.viewport()->grab().toImage();
    QCOMPARE(shot.devicePixelRatio(), ratio);
    // The row through the middle of the picture, below the document's margin.
    const int margin = qRound(window.document()->documentMargin() * ratio);
    const int y = margin + columns / 2;
    int sharpSteps = 0;
    for (int x = margin; x + 1 < shot.width(); ++x)
        sharpSteps += std::abs(qGray(shot.pixel(x, y)) - qGray(shot.pixel(x + 1, y))) > 200;
    QVERIFY2(
        sharpSteps >= columns - 4,
        qPrintable(QStringLiteral("%1 sharp steps of %2 columns").arg(sharpSteps).arg(columns)));
}

void TstInterface::photographsMatchTheScale_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("resource");
    QTest::newRow("splash") << "StartFrm"
                            << "Picture" << QSize(328, 247) << ":/pictures/splash";
    QTest::newRow("about") << "aboutFrm"
                           << "Image1" << QSize(164, 124) << ":/pictures/about";
}

void TstInterface::photographsMatchTheScale() {
    QFETCH(QString, window);
    QFETCH(QString, picture);
    QFETCH(QSize, size);
    QFETCH(QString, resource);
    StartFrm splash;
    AboutFrm about;
    QWidget* frame = window == QLatin1String("StartFrm") ? static_cast<QWidget*>(&splash) : &about;
    auto* label = frame->findChild<QLabel*>(picture);
    QVERIFY(label);
    const QPixmap pixmap = label->pixmap();
    const qreal ratio = qApp->devicePixelRatio();
    // The same place and size on the window at every scale, and a pixel per device pixel.
    QCOMPARE(label->size(), size);
    QCOMPARE(pixmap.devicePixelRatio(), ratio);
    QCOMPARE(pixmap.size(), (QSizeF(size) * ratio).toSize());
    // What reaches the window is the picture's own pixels, drawn 1:1, and at a whole ratio
    // those of the source made for it: as sharp as the table's cards beside it.
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    // The splash shows only the part of its picture that its window holds.
    const QRect visible = label->visibleRegion().boundingRect();
    QCOMPARE(visible.topLeft(), QPoint(0, 0));
    const QImage shown = label->grab(visible).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage own = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY2(shown == own.copy(QRect(QPoint(0, 0), shown.size())),
             "the picture is not drawn pixel for pixel");
    if (ratio == std::round(ratio)) {
        const QString suffix = ratio == 1 ? QString() : QStringLiteral("@%1x").arg(int(ratio));
        QImage source(resource + suffix + QStringLiteral(".jpg"));
        if (!source.isNull() && source.size() == own.size())
            QVERIFY2(source.convertToFormat(QImage::Format_RGB32) == own,
                     "the picture is not its source made for this scale");
    }
}

QTEST_MAIN(TstInterface)
#include "tst_interface.moc"
