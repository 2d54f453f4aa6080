// Another program's copy, with what xclip cannot offer: text marked secret by a password manager,
// a picture without any text, or text it never hands over when asked. Owns the clipboard until it
// is killed or someone else copies.
//   ClipboardOwnerChild secret <text> | image | hang
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QThread>
#include <cstdio>

namespace {
// Lists text among its types, then hangs when the text is asked for.
class HangingMimeData final : public QMimeData {
protected:
    QVariant retrieveData(const QString &type, QMetaType meta) const override {
        if (type.startsWith(QStringLiteral("text/"))) QThread::sleep(3600);
        return QMimeData::retrieveData(type, meta);
    }
};
} // namespace

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    QMimeData *data = arguments.value(1) == QStringLiteral("hang") ? new HangingMimeData : new QMimeData;
    if (arguments.value(1) == QStringLiteral("hang")) {
        data->setText(QStringLiteral("never handed over"));
    } else if (arguments.value(1) == QStringLiteral("secret")) {
        data->setText(arguments.value(2));
        data->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
    } else if (arguments.value(1) == QStringLiteral("image")) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        data->setImageData(image);
    } else {
        std::fprintf(stderr, "usage: ClipboardOwnerChild secret <text> | image | hang\n");
        return 2;
    }
    QApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    std::printf("owning\n");
    std::fflush(stdout);
    // Done once another program takes the clipboard over.
    QObject::connect(QApplication::clipboard(), &QClipboard::dataChanged, &application, [] {
        if (!QApplication::clipboard()->ownsClipboard()) QApplication::quit();
    });
    return QApplication::exec();
}
