// The document panel's frameless floating window; it reports losing the keyboard focus.
#pragma once

#include <QWidget>
#include <functional>

class MenuBarPanel final : public QWidget {
    Q_OBJECT
public:
    MenuBarPanel();
    void setDeactivationHandler(std::function<void()> handler) { m_deactivated = std::move(handler); }

protected:
    void changeEvent(QEvent *event) override;

private:
    std::function<void()> m_deactivated;
};
