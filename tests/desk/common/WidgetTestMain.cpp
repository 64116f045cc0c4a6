// main() of the widget tests: one QApplication for the whole run, then every test.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // CTest sets the platform for the runs, but not for listing the tests.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
