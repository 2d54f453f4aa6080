// GoogleTest entry with a QCoreApplication, for libraries that must work without a GUI: timers,
// queued calls and threads work, while any use of widgets or a display fails.
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
