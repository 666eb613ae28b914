#include "ApoioPesquisa.h"

#include "ui/Batch.h"

#include <QAction>
#include <QFont>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QToolButton>

QWidget* BarraDeBotoes(QWidget* janela) {
    auto* barra = new QWidget(janela);
    barra->setObjectName(QStringLiteral("ToolBar1"));
    auto* layout = new QHBoxLayout(barra);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->setAlignment(Qt::AlignLeft);
    return barra;
}

QToolButton* BotaoPlano(QWidget* pai, const char* nome, const QString& legenda, const QString& dica) {
    auto* botao = new QToolButton(pai);
    botao->setObjectName(QLatin1String(nome));
    botao->setText(legenda);
    botao->setToolTip(dica);
    botao->setAutoRaise(true);
    return botao;
}

QToolButton* BotaoDaBarra(QWidget* barra, const char* nome, const QString& legenda, const QString& dica) {
    QToolButton* botao = BotaoPlano(barra, nome, legenda, dica);
    botao->setMinimumSize(65, 26);
    QFont negrito = botao->font();
    negrito.setBold(true);
    botao->setFont(negrito);
    barra->layout()->addWidget(botao);
    return botao;
}

QAction* EntradaDoMenu(QMenu* menu, const char* nome, const QString& legenda, const QKeySequence& atalho,
                       QWidget* janela) {
    QAction* entrada = menu->addAction(legenda);
    entrada->setObjectName(QLatin1String(nome));
    entrada->setShortcut(atalho);
    entrada->setShortcutVisibleInContextMenu(true);
    if (janela) {
        entrada->setShortcutContext(Qt::WindowShortcut);
        janela->addAction(entrada);
    } else {
        entrada->setShortcutContext(Qt::WidgetShortcut);
    }
    return entrada;
}

void ExigeTela(const QString& janela) {
    if (ui::isBatch())
        throw ui::NoPersonError(QStringLiteral("%1: sem tela, ninguém pode escolher um registro.")
                                    .arg(janela.trimmed())
                                    .toStdString());
}

bool ExatamenteUmaLinha(db::Query& query) {
    if (query.isEmpty()) return false;
    query.first();
    query.next();
    const bool uma = query.eof();
    query.first();
    return uma;
}

QStringList NomesDasColunas(db::Query& query) {
    QStringList nomes;
    for (int i = 0; i < query.fieldCount(); ++i)
        nomes << query.field(i).fieldName();
    return nomes;
}

bool EhRowid(const QString& nome) {
    return nome.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0;
}
