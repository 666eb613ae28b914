// Acts on the modal windows an action opens: each time a dialog is shown
// modally while the action runs, the next step gets it once its own event
// loop runs, and the window is closed afterwards if the step left it open.
// Header-only, shared by the module's window tests.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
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
        Passo passo;
        if (!passos_.empty()) {
            passo = std::move(passos_.front());
            passos_.pop_front();
        }
        // Two turns of the window's loop, so that what the window queued
        // while it was being shown runs before the step.
        QPointer<QDialog> janela(dialogo);
        const auto executa = [janela, passo] {
            if (!janela || !janela->isVisible()) return;
            if (passo) passo(*janela);
            // Left open, or nothing was expected: leave rather than wait for ever.
            if (janela && janela->isVisible()) janela->reject();
        };
        QMetaObject::invokeMethod(
            dialogo, [janela, executa] { QMetaObject::invokeMethod(janela, executa, Qt::QueuedConnection); },
            Qt::QueuedConnection);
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
