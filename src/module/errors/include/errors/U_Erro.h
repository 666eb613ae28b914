// The module's application exception handler and its message window: the
// database turns a raw error into user language, which is shown while the raw
// text stays available for copying; accounting-posting errors instead list
// the inconsistencies the host recorded.
#pragma once

#include <QDialog>
#include <QString>
#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

class TF_Erro : public QDialog {
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    QLabel* Image_Fundo;
    QLabel* Image_Icone;
    QPlainTextEdit* Memo1;
    QMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;
    QAction* Fechar1;
    QPushButton* SpeedButton1;

    void Translate(QObject* Sender, const std::exception& E);

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

    // The memo's text as the clipboard gets it: every line ended by CR LF.
    QString textoMemo() const;
    const QString& mensagemTecnica() const { return sMensagemTecnica; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void caminhoContabil();
    void caminhoComum(const QString& mensagem);
    QString sMensagemTecnica;
};

extern TF_Erro* F_Erro;

// The marker of the host's online accounting posting in an error message.
inline constexpr const char* kMarcadorContabil = "CTB_ONLINE";
