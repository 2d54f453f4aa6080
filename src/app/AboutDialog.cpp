// AboutDialog: a small fixed dialog laid out in one centred column.
#include "app/AboutDialog.h"

#include "settings/AppLink.h"
#include "settings/AppLinkButton.h"
#include "settings/AppVersion.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

AboutDialog::AboutDialog(ExternalURLOpening &opener, AppLinkFailurePresenting &failures, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(tr("About Quillet"));
    // Wide enough for the title bar to show its title.
    setFixedWidth(300);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->setSpacing(8);

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setPixmap(QApplication::windowIcon().pixmap(64, 64));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);

    auto *name = new QLabel(QStringLiteral("Quillet"), this);
    name->setObjectName(QStringLiteral("name"));
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    name->setFont(bold);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);

    auto *version = new QLabel(tr("Version %1").arg(AppVersion::current()), this);
    version->setObjectName(QStringLiteral("version"));
    version->setAlignment(Qt::AlignCenter);
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(version);

    auto *website = new AppLinkButton(AppLink::website, this);
    connect(website, &AppLinkButton::clicked, this,
            [this, &opener, &failures] { AppLinks::open(AppLink::website, opener, failures, this); });
    layout->addWidget(website, 0, Qt::AlignCenter);
    // The link takes the focus only when asked: its ring would hide part of its text.
    setFocus();
}
