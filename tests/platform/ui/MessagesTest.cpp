// Message boxes in their scripted, batch and Qt forms.
#include "ui/Messages.h"
#include "ui/Batch.h"
#include "ui/Scripted.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// Sends messages through the scripted, batch and Qt forms and checks the caption, the default
// button and the answer. The scripted form uses queued answers first, batch mode prints on
// standard error and answers at once, and the Qt form opens a real box that has to be answered
// from inside its own event loop. The batch setting is shared by the whole process, so the
// fixtures that change it set it before a test and reset it afterwards.
TEST(ScriptedMessages, RecordsAndAnswersFromTheQueueThenTheDefault) {
    ui::ScriptedServices script;
    script.answers.enqueue(ui::No);
    EXPECT_EQ(ui::message(ui::MessageKind::Confirmation, "Excluir?", {}, ui::Yes | ui::No, ui::Yes), ui::No);
    // The one queued answer is used up, so the default button is returned.
    EXPECT_EQ(ui::message(ui::MessageKind::Confirmation, "De novo?", "Pergunta", ui::Yes | ui::No, ui::Yes),
              ui::Yes);
    ui::showMessage("Pronto");
    ASSERT_EQ(script.messages.size(), 3);
    // An empty caption is replaced by one that belongs to the message kind.
    EXPECT_EQ(script.messages[0].caption, "Confirmação");
    EXPECT_EQ(script.messages[0].text, "Excluir?");
    EXPECT_EQ(script.messages[1].caption, "Pergunta");
    EXPECT_EQ(script.messages[2].kind, ui::MessageKind::Information);
    EXPECT_EQ(script.messages[2].caption, "ZantoTeste");
}

TEST(ScriptedMessages, MessageDlgPicksTheDefaultButtonAsTheOriginal) {
    ui::ScriptedServices script;
    ui::messageDlg("a", ui::MessageKind::Warning, ui::Ok | ui::Cancel);
    ui::messageDlg("b", ui::MessageKind::Confirmation, ui::Yes | ui::No);
    // Retry is preferred to Abort when it is offered; without it, as in the next call, Abort
    // becomes the default.
    ui::messageDlg("c", ui::MessageKind::Error, ui::Abort | ui::Retry | ui::Ignore);
    ui::messageDlg("d", ui::MessageKind::Error, ui::Abort | ui::Ignore);
    ASSERT_EQ(script.messages.size(), 4);
    EXPECT_EQ(script.messages[0].defaultButton, ui::Ok);
    EXPECT_EQ(script.messages[1].defaultButton, ui::Yes);
    EXPECT_EQ(script.messages[2].defaultButton, ui::Retry);
    EXPECT_EQ(script.messages[3].defaultButton, ui::Abort);
    EXPECT_EQ(script.messages[0].caption, "Aviso");
}

class BatchMessages : public ::testing::Test {
protected:
    void SetUp() override { ui::setBatch(true); }
    void TearDown() override { ui::resetBatch(); }
};

TEST_F(BatchMessages, PrintOnStderrAndAnswerTheDefaultButton) {
    ::testing::internal::CaptureStderr();
    const ui::Button answer =
        ui::message(ui::MessageKind::Confirmation, "Continuar?", "Relatório", ui::Yes | ui::No, ui::No);
    const ui::Button notOffered =
        ui::message(ui::MessageKind::Error, "Falhou", {}, ui::Retry | ui::Cancel, ui::Ok);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, ui::No);
    EXPECT_EQ(notOffered, ui::Cancel); // a default that is not offered gives the first offered button
    EXPECT_EQ(err, "Relatório: Continuar?\nErro: Falhou\n");
}

TEST(Batch, FollowsThePlatformUnlessTheHostDecides) {
    // the tests run on the offscreen platform
    EXPECT_TRUE(ui::isBatch());
    ui::setBatch(false);
    EXPECT_FALSE(ui::isBatch());
    // resetBatch() drops the host's choice rather than turning batch mode off, so the platform
    // decides again.
    ui::resetBatch();
    EXPECT_TRUE(ui::isBatch());
}

// The Qt form: a real QMessageBox, answered by clicking it.
class QtMessages : public ::testing::Test {
protected:
    void SetUp() override { ui::setBatch(false); }
    void TearDown() override { ui::resetBatch(); }

    // Acts on the box once it is up; returns what it saw.
    void whenShown(std::function<void(QMessageBox*)> act) {
        // The zero timer fires once message() runs the box's event loop, so whenShown must be
        // called before message(). The callback is captured by value because whenShown has
        // returned by then.
        QTimer::singleShot(0, [this, act] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                ADD_FAILURE() << "no message box";
                return;
            }
            // The details are copied before act runs, since act closes the box and the tests look
            // at them after message() has returned.
            title = box->windowTitle();
            shownText = box->text();
            icon = box->icon();
            defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
            act(box);
        });
    }

    QString title, shownText, defaultText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

TEST_F(QtMessages, ShowsABoxAndReturnsTheClickedButton) {
    whenShown([](QMessageBox* box) { box->button(QMessageBox::No)->click(); });
    const ui::Button b = ui::message(ui::MessageKind::Confirmation, "Gravar?", {}, ui::Yes | ui::No, ui::Yes);
    EXPECT_EQ(b, ui::No);
    EXPECT_EQ(title, "Confirmação");
    EXPECT_EQ(shownText, "Gravar?");
    EXPECT_EQ(icon, QMessageBox::Question);
    // The expected label comes from a fresh Yes button, since its wording can vary with platform
    // and language.
    EXPECT_EQ(defaultText,
              QMessageBox(QMessageBox::NoIcon, "", "", QMessageBox::Yes).button(QMessageBox::Yes)->text());
}

TEST_F(QtMessages, EscapeAnswersCancel) {
    whenShown([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    // Escape yields Cancel although Ok is the default button.
    EXPECT_EQ(ui::message(ui::MessageKind::Warning, "Sair?", {}, ui::Ok | ui::Cancel, ui::Ok), ui::Cancel);
    EXPECT_EQ(icon, QMessageBox::Warning);
}

} // namespace
