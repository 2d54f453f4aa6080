// "About Quillet": the icon, the name, the version and the link to the website.
#pragma once

#include <QDialog>

class AppLinkFailurePresenting;
class ExternalURLOpening;

class AboutDialog final : public QDialog {
    Q_OBJECT
public:
    // The link opens through opener; a refusal is told through failures, on this dialog.
    AboutDialog(ExternalURLOpening &opener, AppLinkFailurePresenting &failures, QWidget *parent = nullptr);
};
