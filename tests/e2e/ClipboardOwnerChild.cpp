// Another program's copy, with what xclip cannot offer: text marked secret by a password manager,
// or a picture without any text. Owns the clipboard until it is killed or someone else copies.
//   ClipboardOwnerChild secret <text> | image
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <cstdio>

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    auto *data = new QMimeData;
    if (arguments.value(1) == QStringLiteral("secret")) {
        data->setText(arguments.value(2));
        data->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
    } else if (arguments.value(1) == QStringLiteral("image")) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        data->setImageData(image);
    } else {
        std::fprintf(stderr, "usage: ClipboardOwnerChild secret <text> | image\n");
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
