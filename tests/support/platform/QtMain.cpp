// The widgets need a QApplication (offscreen under CTest).
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName("ZantoTeste");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
