// Acts on the modal windows an action opens: each time a dialog is shown
// modally while the action runs, the next step gets it once its own event
// loop runs, and the window is closed afterwards if the step left it open.
// Header-only, shared by the module's window tests.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>

namespace teste {

class JanelasModais : public QObject {
public:
    using Passo = std::function<void(QDialog&)>;

    explicit JanelasModais(std::deque<Passo> passos)
        : passos_(std::move(passos)) {
        qApp->installEventFilter(this);
    }
    ~JanelasModais() override { qApp->removeEventFilter(this); }

    int abertas = 0;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        if (evento->type() != QEvent::Show) return false;
        auto* dialogo = qobject_cast<QDialog*>(alvo);
        if (!dialogo || !dialogo->isModal() || !dialogo->isWindow()) return false;
        ++abertas;
        if (passos_.empty()) {
            // Nothing more was expected: leave rather than wait for ever.
            QTimer::singleShot(0, dialogo, [dialogo] { dialogo->reject(); });
            return false;
        }
        Passo passo = std::move(passos_.front());
        passos_.pop_front();
        QPointer<QDialog> janela(dialogo);
        QTimer::singleShot(0, dialogo, [janela, passo] {
            if (!janela) return;
            passo(*janela);
            if (janela && janela->isVisible()) janela->reject();
        });
        return false;
    }

private:
    std::deque<Passo> passos_;
};

// Runs acao; each modal window it opens goes to the next step. Returns how
// many modal windows opened.
inline int ComJanelas(const std::function<void()>& acao, std::deque<JanelasModais::Passo> passos) {
    JanelasModais janelas(std::move(passos));
    acao();
    return janelas.abertas;
}

} // namespace teste
