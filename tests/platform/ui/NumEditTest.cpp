// TNumEdit: reading the value, the typing rules as key sequences, focus with
// the range check, and the unfocused painting.
#include "ui/NumEdit.h"
#include "text/FormatSettings.h"
#include "ui/Scripted.h"

#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Types into, focuses and grabs a real TNumEdit in a shown window, beside a plain line edit that
// gives the focus somewhere to go. Text is read into a value with the current separators, the
// value is written back with the set decimals, and thousand separators are added for the unfocused
// painting. The widgets belong to the window, and services is declared before it, so it is
// destroyed after them. Focus checks need an active window, hence the wait in SetUp; TearDown
// restores the separators, which are shared by the whole process.
class NumEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        layout = new QVBoxLayout(&window);
        edit = new ui::TNumEdit(&window);
        other = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override { text::setDefaultFormat(text::FormatSettings()); }

    ui::ScriptedServices services;
    QWidget window;
    QVBoxLayout* layout = nullptr;
    ui::TNumEdit* edit = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(NumEditTest, ReadsTheDigitsAndTheFirstSeparator) {
    struct Case {
        const char* text;
        double value;
    };
    // Dots and other characters are dropped, the first comma becomes the decimal point and later
    // ones are ignored, so "12,3,4" gives 12.34. A minus after the digits does not count: "R$
    // 1,5-" stays 1.5.
    const Case brazilian[] = {{"", 0},           {"-", 0},        {"1.234,5", 1234.5}, {"-12,5", -12.5},
                              {"12,3,4", 12.34}, {"abc7", 7},     {"-0", 0},           {"-0,5", -0.5},
                              {"5,", 5},         {"R$ 1,5-", 1.5}};
    for (const Case& c : brazilian) {
        edit->setText(QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(edit->value(), c.value) << c.text;
    }
    text::setDecimalSeparator(QLatin1Char('.'));
    text::setThousandSeparator(QLatin1Char(','));
    edit->setText(QStringLiteral("1,234.5"));
    EXPECT_DOUBLE_EQ(edit->value(), 1234.5);
    // The placeholder of a control that has not been given a value.
    edit->setObjectName(QStringLiteral("edtValor"));
    edit->setText(QStringLiteral("edtValor"));
    EXPECT_DOUBLE_EQ(edit->value(), 0);
}

TEST_F(NumEditTest, WritingTheValueUsesTheDecimals) {
    edit->setValue(1234.567);
    EXPECT_EQ(edit->text(), QStringLiteral("1234,57"));
    edit->setDecimals(0);
    EXPECT_EQ(edit->text(), QStringLiteral("1235"));
    // Decimals once rounded away do not come back: 1234.567 became 1235 in the step above and now
    // shows as 1235,000.
    edit->setDecimals(3);
    EXPECT_EQ(edit->text(), QStringLiteral("1235,000"));
    edit->setValue(-0.5);
    EXPECT_EQ(edit->text(), QStringLiteral("-0,500"));
}

TEST_F(NumEditTest, TypingRules) {
    struct Case {
        const char* name;
        const char* start;
        int decimals;
        int caret;        // -1: at the end; -2: the whole text selected
        const char* keys; // \b is backspace
        const char* expected;
        int beeps;
    };
    // With the decimals full, a digit typed before the end pushes the last decimal out: 9 at caret
    // 4 of "12,34" gives 12,39, as if cut from 12,394. Typing ",5" at caret 1 first jumps behind
    // the existing comma, then gives 12,53 in the same way. A new comma in "12345" makes 1,2345,
    // which is cut to 1,23. In front of a minus the 7 is refused with a beep, while the minus key
    // still removes the sign.
    const Case cases[] = {
        {"digits and a comma", "", 2, -2, "12,34", "12,34", 0},
        {"decimals full at the end beeps", "12,34", 2, -1, "5", "12,34", 1},
        {"decimals full before the end replaces", "12,34", 2, 4, "9", "12,39", 0},
        {"no decimals refuses both separators", "12", 0, -1, ",.", "12", 2},
        {"a dot becomes the separator", "12", 2, -1, ".5", "12,5", 0},
        {"minus toggles the sign", "15", 2, -1, "-", "-15", 0},
        {"minus twice gives the sign back", "15", 2, 1, "--", "15", 0},
        {"minus leaves zero alone", "0", 2, -1, "-", "0", 0},
        {"minus replaces the whole text", "12,34", 2, -2, "-", "-", 0},
        {"second separator jumps to the first", "12,34", 2, 1, ",5", "12,53", 0},
        {"new separator cuts to the decimals", "12345", 2, 1, ",", "1,23", 0},
        {"before a minus only the sign goes", "-15", 2, 0, "7-", "15", 1},
        {"letters are refused", "12", 2, -1, "a x", "12", 3},
        {"backspace removes one decimal", "12,34", 2, 4, "\b", "12,4", 0},
        {"backspace at the end", "12,34", 2, -1, "\b\b", "12,", 0},
        {"whole text replaced by a digit", "12,34", 2, -2, "7", "7", 0},
    };
    for (const Case& c : cases) {
        // Focus comes first because entering rewrites and selects the text, and the decimals come
        // before the text because setDecimals rewrites it too; the caret is placed last, once the
        // text is final.
        edit->setFocus();
        edit->setDecimals(c.decimals);
        edit->setText(QString::fromUtf8(c.start));
        if (c.caret == -2)
            edit->selectAll();
        else
            edit->setCursorPosition(c.caret == -1 ? int(edit->text().size()) : c.caret);
        services.beeps = 0;
        for (const char* k = c.keys; *k; ++k) {
            if (*k == '\b')
                QTest::keyClick(edit, Qt::Key_Backspace);
            else
                QTest::keyClicks(edit, QString(QLatin1Char(*k)));
        }
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.expected)) << c.name;
        EXPECT_EQ(services.beeps, c.beeps) << c.name;
    }
}

TEST_F(NumEditTest, TheSignKeepsTheCaretByTheDigits) {
    edit->setFocus();
    edit->setText(QStringLiteral("1234"));
    edit->setCursorPosition(2);
    QTest::keyClicks(edit, QStringLiteral("-"));
    // The new sign moves the caret from 2 to 3, still between the digits 2 and 3, so the 9 lands
    // there.
    EXPECT_EQ(edit->cursorPosition(), 3);
    QTest::keyClicks(edit, QStringLiteral("9"));
    EXPECT_EQ(edit->text(), QStringLiteral("-12934"));
}

TEST_F(NumEditTest, KeyPressHandlerMayChangeOrDiscard) {
    edit->setFocus();
    edit->setText(QString());
    // The handler gets the key before the typing rules do: x turns into 9 and is accepted, and a
    // null character drops the key without a beep.
    edit->OnKeyPress = [](ui::TNumEdit&, QChar& ch) {
        if (ch == QLatin1Char('x')) ch = QLatin1Char('9');
        if (ch == QLatin1Char('a')) ch = QChar();
    };
    QTest::keyClicks(edit, QStringLiteral("1xa"));
    EXPECT_EQ(edit->text(), QStringLiteral("19"));
    EXPECT_EQ(services.beeps, 0);
}

TEST_F(NumEditTest, EnteringRewritesAndSelects) {
    // The edit must not have the focus already, or setFocus would change nothing and entered would
    // not be emitted.
    other->setFocus();
    edit->setText(QStringLiteral("1.234,5"));
    QSignalSpy entered(edit, &ui::TNumEdit::entered);
    edit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(edit->text(), QStringLiteral("1234,50"));
    EXPECT_EQ(edit->selectedText(), edit->text());

    // A click that brings the focus selects everything too.
    other->setFocus();
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), edit->text());
}

TEST_F(NumEditTest, LeavingOutOfRangeKeepsTheFocus) {
    edit->setMinValue(1);
    edit->setMaxValue(31);
    QSignalSpy exited(edit, &ui::TNumEdit::exited);

    edit->setFocus();
    edit->setValue(40);
    // 40 is above 31, so the attempt to leave is undone: one beep, the whole text selected and no
    // exited signal.
    other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(services.beeps, 1);
    EXPECT_EQ(exited.count(), 0);
    EXPECT_EQ(edit->selectedText(), edit->text());

    int handled = 0;
    // A handler takes the place of the beep, which is why the count stays at 1; the focus comes
    // back just the same.
    edit->OnOutOfRange = [&](ui::TNumEdit& e) {
        EXPECT_EQ(&e, edit);
        ++handled;
    };
    other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(services.beeps, 1);

    edit->setValue(31);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(exited.count(), 1);

    // No range at all: both limits 0.
    edit->setMinValue(0);
    // Two zero limits switch the check off, otherwise -5000 would hold the focus.
    edit->setMaxValue(0);
    edit->setFocus();
    edit->setValue(-5000);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(other->hasFocus());
}

TEST_F(NumEditTest, TwoControlsOutOfRangeDoNotPullTheFocusToAndFro) {
    auto* second = new ui::TNumEdit(&window);
    layout->addWidget(second);
    second->show();
    for (ui::TNumEdit* e : {edit, second}) {
        e->setMinValue(1);
        e->setMaxValue(2);
        e->setValue(9);
    }
    edit->setFocus();
    second->setFocus(Qt::TabFocusReason);
    // The second control loses the focus when the first takes it back. Its own 9 is out of range
    // too, but it must not object, so there is one beep and no endless exchange.
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(services.beeps, 1);
}

TEST_F(NumEditTest, UnfocusedPaintingFormatsTheValue) {
    edit->setValue(1234);
    EXPECT_EQ(edit->paintedText(), QStringLiteral("1.234,00"));
    edit->setShowSeparator(false);
    EXPECT_EQ(edit->paintedText(), QStringLiteral("1234,00"));
    edit->setShowSeparator(true);
    edit->setDecimals(0);
    edit->setValue(-1234567);
    EXPECT_EQ(edit->paintedText(), QStringLiteral("-1.234.567"));
    edit->setFocus();
    EXPECT_EQ(edit->text(), QStringLiteral("-1234567"));

    // The separator is looked up when the text is formatted, so the change shows without setting
    // the value again.
    text::setThousandSeparator(QLatin1Char(' '));
    EXPECT_EQ(edit->paintedText(), QStringLiteral("-1 234 567"));
}

TEST_F(NumEditTest, ThePaintedTextFollowsTheAlignment) {
    edit->setFixedWidth(200);
    other->setFocus();
    edit->setValue(12);
    // The columns holding dark (text) pixels.
    auto extent = [&] {
        const QImage img = edit->grab().toImage();
        int lo = img.width(), hi = -1;
        // Three pixels on each side are skipped to keep the frame out of the result. Without dark
        // pixels lo stays at the image width and hi at -1, which the ASSERT_GE below catches.
        for (int x = 3; x < img.width() - 3; ++x)
            for (int y = 3; y < img.height() - 3; ++y)
                if (qGray(img.pixel(x, y)) < 100) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
        return std::pair(lo, hi);
    };
    const int width = QFontMetrics(edit->font()).horizontalAdvance(edit->paintedText());
    using A = ui::TNumEdit::Alignment;
    for (A a : {A::Left, A::Right, A::Center}) {
        edit->setAlignment(a);
        const auto [lo, hi] = extent();
        ASSERT_GE(hi, lo);
        const int start = edit->paintedTextStart(width);
        // Glyphs seldom fill their advance width exactly, hence the tolerance of 3 pixels.
        EXPECT_NEAR(lo, start, 3);
        EXPECT_NEAR(hi, start + width, 3);
    }
    edit->setAlignment(A::Left);
    EXPECT_LT(extent().first, 10);
    edit->setAlignment(A::Right);
    EXPECT_GT(extent().second, 200 - 12);
    edit->setAlignment(A::Center);
    const auto [lo, hi] = extent();
    EXPECT_NEAR((lo + hi) / 2, 100, 3);
}

} // namespace
