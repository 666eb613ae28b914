/*
 * Builds the parts that search windows have in common and answers small questions about their
 * queries. A window makes its bar first, adds buttons to it, stacks bar, panel and grid, and
 * connects the actions CriaMenus hands back, since nothing here connects them. Widgets and menus
 * get a Qt parent, which deletes them, so callers keep plain pointers.
 */
#include "ApoioPesquisa.h"

#include "ui/Batch.h"
#include "ui/ToolButton.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QFont>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

QWidget* BarraDeBotoes(QWidget* janela) {
    auto* barra = new QWidget(janela);
    barra->setObjectName(QStringLiteral("ToolBar1"));
    auto* layout = new QHBoxLayout(barra);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->setAlignment(Qt::AlignLeft);
    return barra;
}

// The bar must already have a layout, as one from BarraDeBotoes has, because the button is added
// to it.
QToolButton* BotaoDaBarra(QWidget* barra, const char* nome, const QString& legenda, const QString& dica) {
    QToolButton* botao = ui::toolButton(barra, {QLatin1String(nome), legenda, dica});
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
    // A closed menu receives no keys, so the action is also added to the window; without that the
    // shortcut would work only while the menu is open.
    if (janela) {
        entrada->setShortcutContext(Qt::WindowShortcut);
        janela->addAction(entrada);
    } else {
        entrada->setShortcutContext(Qt::WidgetShortcut);
    }
    return entrada;
}

void EmpilhaPesquisa(QWidget* janela, QWidget* barra, QWidget* painel, QWidget* grade) {
    auto* layout = new QVBoxLayout(janela);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(barra);
    layout->addWidget(painel);
    layout->addWidget(grade, 1);
}

MenusDaPesquisa CriaMenus(QWidget* janela, const char* nomeBusca, const QString& legendaBusca,
                          const char* nomeLocalizar, const QString& legendaLocalizar) {
    MenusDaPesquisa m{};
    m.grade = new QMenu(janela);
    m.grade->setObjectName(QStringLiteral("PopupMenu1"));
    m.busca = EntradaDoMenu(m.grade, nomeBusca, legendaBusca, QKeySequence(Qt::Key_F3), janela);
    // Enter stays local to each menu: two window-wide actions on the same key would be ambiguous
    // to Qt and neither would fire.
    m.ok = EntradaDoMenu(m.grade, "OK1", QStringLiteral("OK"), QKeySequence(Qt::Key_Return));
    m.cancela =
        EntradaDoMenu(m.grade, "Cancela1", QStringLiteral("Cancela"), QKeySequence(Qt::Key_Escape), janela);
    m.caixa = new QMenu(janela);
    m.caixa->setObjectName(QStringLiteral("PopupMenu2"));
    m.localizar = EntradaDoMenu(m.caixa, nomeLocalizar, legendaLocalizar, QKeySequence(Qt::Key_Return));
    return m;
}

void AbreMenuEm(QWidget* alvo, QMenu* menu) {
    alvo->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(alvo, &QWidget::customContextMenuRequested, menu, [alvo, menu](const QPoint& at) {
        // A scroll area reports the click in viewport coordinates, so mapping from the widget
        // itself would misplace the menu by the frame and headers.
        auto* rolagem = qobject_cast<QAbstractScrollArea*>(alvo);
        menu->popup((rolagem ? rolagem->viewport() : alvo)->mapToGlobal(at));
    });
}

// Throws instead of returning, so the caller never enters a modal loop that nobody could end. The
// title "Pesquisa " is trimmed to give "Pesquisa: sem tela...".
void ExigeTela(const QString& janela) {
    if (ui::isBatch())
        throw ui::NoPersonError(QStringLiteral("%1: sem tela, ninguém pode escolher um registro.")
                                    .arg(janela.trimmed())
                                    .toStdString());
}

// With one row, next() runs past it and eof() is true; with two, it lands on the second and eof()
// is false.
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
