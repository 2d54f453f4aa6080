// The responder chain: the focused widget (or a line edit's own editing), then the key window's
// delegate, then the application; the first that handles a command answers for it.
#include "platform/windows/Responder.h"
#include "platform/windows/ResponderChain.h"
#include "platform/windows/Window.h"
#include "platform/windows/WindowDelegate.h"
#include "platform/windows/WindowFrame.h"
#include "platform/windows/WindowOrder.h"

#include "support/TestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Checks how a command finds its handler, with responders that accept a given list of commands and
// record those they perform. ChainFixture attaches one to the editor widget, one to the window as
// its delegate and one to the application. Each test waits for the window to be key and for a
// widget to have focus, because the chain starts from there, and then calls target(), validate()
// or perform().
class RecordingResponder : public Responder {
public:
    explicit RecordingResponder(QStringList commands) : m_commands(std::move(commands)) {}
    bool respondsToCommand(const QString &command) const override { return m_commands.contains(command); }
    // Refusing is separate from not knowing a command: with enabled false, respondsToCommand()
    // still says yes. The test of a stopped chain depends on that difference.
    bool validateCommand(const QString &, QAction *) override { return enabled; }
    void performCommand(const QString &command, QAction *) override { performed.append(command); }
    bool enabled = true;
    QStringList performed;

private:
    QStringList m_commands;
};

// One object plays both parts, so the chain can reach it through the window's delegate and still
// use it as a responder.
class ControllerDelegate final : public WindowDelegate, public RecordingResponder {
public:
    using RecordingResponder::RecordingResponder;
    bool windowShouldClose(Window &) override { return true; }
    void windowWillClose(Window &) override {}
};

struct ChainFixture {
    ChainFixture() {
        auto *layout = new QVBoxLayout(content);
        layout->addWidget(editor);
        layout->addWidget(field);
        window.setContentView(content);
        window.setDelegate(&controller);
        ResponderChain::setWidgetResponder(editor, &editorResponder);
        ResponderChain::setApplicationResponder(&application);
        // Comes last, so that content, delegate and responders are all in place by the time the
        // window becomes key.
        window.makeKeyAndOrderFront();
    }
    // The application responder is set for the whole process and points at a member of this
    // fixture. It has to be cleared, or the next test would inherit a dangling pointer.
    ~ChainFixture() { ResponderChain::setApplicationResponder(nullptr); }
    // Qt's active window and the key window in WindowOrder may change at different moments, so
    // both are awaited.
    bool isKey() {
        return QTest::qWaitForWindowActive(window.frame()) &&
               testsupport::runUntil([&] { return WindowOrder::shared().keyWindow() == &window; });
    }

    // The responders outlive the window and its widgets.
    RecordingResponder editorResponder{{QStringLiteral("copy:"), QStringLiteral("performFindPanelAction:")}};
    // The command lists overlap on purpose: copy: is shared with the editor and togglePinned: with
    // the application, so the order of the chain decides who gets them.
    ControllerDelegate controller{{QStringLiteral("copy:"), QStringLiteral("togglePinned:")}};
    RecordingResponder application{{QStringLiteral("terminate:"), QStringLiteral("togglePinned:")}};
    Window window;
    // Declared before its two children, which take it as their parent. They are deleted along with
    // it.
    QWidget *content = new QWidget;
    QWidget *editor = new QWidget(content);
    QLineEdit *field = new QLineEdit(content);
};

TEST(ResponderChain, TheFirstResponderThatHandlesACommandPerformsIt) {
    ChainFixture f;
    ASSERT_TRUE(f.isKey());
    f.editor->setFocusPolicy(Qt::StrongFocus);
    f.editor->setFocus();
    ASSERT_TRUE(testsupport::runUntil([&] { return f.editor->hasFocus(); }));

    struct Case {
        const char *command;
        Responder *expected;
    };
    // The editor gets copy: ahead of the controller, and the controller gets togglePinned: ahead
    // of the application. No responder knows performClose:, so its target is null and both
    // validate() and perform() return false.
    const Case cases[] = {
        {"copy:", &f.editorResponder},
        {"togglePinned:", &f.controller},
        {"terminate:", &f.application},
        {"performClose:", nullptr},
    };
    for (const Case &c : cases) {
        const QString command = QString::fromLatin1(c.command);
        EXPECT_EQ(ResponderChain::target(command), c.expected) << c.command;
        QAction item;
        EXPECT_EQ(ResponderChain::validate(command, &item), c.expected != nullptr) << c.command;
        EXPECT_EQ(ResponderChain::perform(command, &item), c.expected != nullptr) << c.command;
    }
    EXPECT_EQ(f.editorResponder.performed, QStringList({QStringLiteral("copy:")}));
    EXPECT_EQ(f.controller.performed, QStringList({QStringLiteral("togglePinned:")}));
    EXPECT_EQ(f.application.performed, QStringList({QStringLiteral("terminate:")}));

    // A responder that handles a command but refuses it now stops the chain: nothing runs.
    f.controller.enabled = false;
    QAction item;
    EXPECT_FALSE(ResponderChain::validate(QStringLiteral("togglePinned:"), &item));
    EXPECT_FALSE(ResponderChain::perform(QStringLiteral("togglePinned:"), &item));
    // The application knows togglePinned: as well, but its record still holds terminate: alone: a
    // refusal does not pass the command further along.
    EXPECT_TRUE(f.application.performed == QStringList({QStringLiteral("terminate:")}));
}

TEST(ResponderChain, AFocusedLineEditTakesTheEditingCommandsAndPassesTheRestOn) {
    ChainFixture f;
    ASSERT_TRUE(f.isKey());
    // The magnifier character takes two UTF-16 units in a QString, so comparing the selection with
    // the full text also covers characters of that kind.
    f.field->setText(QStringLiteral("find \U0001F50D me"));
    f.field->setFocus();
    ASSERT_TRUE(testsupport::runUntil([&] { return f.field->hasFocus(); }));

    QAction item;
    // The field claims copy: and refuses it while nothing is selected. The controller knows copy:
    // too, but is not asked.
    EXPECT_FALSE(ResponderChain::validate(QStringLiteral("copy:"), &item)) << "nothing selected in the field";
    EXPECT_TRUE(ResponderChain::perform(QStringLiteral("selectAll:"), &item));
    EXPECT_EQ(f.field->selectedText(), f.field->text());
    EXPECT_TRUE(ResponderChain::validate(QStringLiteral("copy:"), &item));
    // The editor has a responder for copy: but not the focus, so it plays no part in the chain
    // here.
    EXPECT_TRUE(f.editorResponder.performed.isEmpty());
    // Commands a line edit does not know go on to the window's controller.
    EXPECT_TRUE(ResponderChain::perform(QStringLiteral("togglePinned:"), &item));
    EXPECT_EQ(f.controller.performed, QStringList({QStringLiteral("togglePinned:")}));
}

} // namespace
