// guarded(): no exception reaches Qt.
#include "ui/Guarded.h"
#include "ui/Scripted.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Throws from inside callables wrapped by ui::guarded and checks where the exception ends up: with
// the installed handler, or in an error box that the scripted services record. The handler
// outlives a test, so TearDown puts an empty one in its place to keep the next test from
// inheriting it.
class Guarded : public ::testing::Test {
protected:
    void TearDown() override { ui::setExceptionHandler({}); }
    ui::ScriptedServices script;
};

TEST_F(Guarded, HandsTheExceptionToTheApplicationHandler) {
    QStringList seen;
    ui::setExceptionHandler([&](const std::exception& e) { seen << QString::fromUtf8(e.what()); });
    QPushButton button;
    // clicked(bool) carries an argument the handler does not take
    QObject::connect(&button, &QPushButton::clicked, &button,
                     ui::guarded([] { throw std::runtime_error("ORA-01722: invalid number"); }));
    button.click();
    EXPECT_EQ(seen, QStringList{"ORA-01722: invalid number"});
    EXPECT_TRUE(script.messages.isEmpty());
}

TEST_F(Guarded, WithoutAHandlerShowsAPlainErrorBox) {
    auto handler = ui::guarded([](int x) -> int {
        if (x < 0) throw std::invalid_argument("negativo");
        return x * 2;
    });
    EXPECT_EQ(handler(21), 42);
    // The exception leaves no result to return, so the caller gets 0, the default int.
    EXPECT_EQ(handler(-1), 0);
    ASSERT_EQ(script.messages.size(), 1);
    EXPECT_EQ(script.messages[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(script.messages[0].text, "negativo");
}

TEST_F(Guarded, UnknownExceptionsAndFailingHandlersStillEndInABox) {
    // An int is no std::exception and has no what(), so the box carries a fixed text.
    ui::guarded([] { throw 42; })();
    ui::setExceptionHandler([](const std::exception&) { throw std::runtime_error("tradutor falhou"); });
    ui::guarded([] { throw std::runtime_error("original"); })();
    ASSERT_EQ(script.messages.size(), 2);
    EXPECT_EQ(script.messages[0].text, "Exceção desconhecida");
    // When the handler throws as well, the box keeps both texts, the original first.
    EXPECT_EQ(script.messages[1].text, "original\ntradutor falhou");
}

} // namespace
