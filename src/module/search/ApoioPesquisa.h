// Small pieces the search dialogs share.
#pragma once

#include "db/Query.h"

#include <QString>
#include <QStringList>

class QAction;
class QKeySequence;
class QMenu;
class QToolButton;
class QWidget;

// A row of flat buttons at the top of a search window.
QWidget* BarraDeBotoes(QWidget* janela);
QToolButton* BotaoDaBarra(QWidget* barra, const char* nome, const QString& legenda, const QString& dica = {});

// A menu entry whose shortcut is shown in the menu; `janela` makes it work
// window-wide, otherwise only the open menu takes it.
QAction* EntradaDoMenu(QMenu* menu, const char* nome, const QString& legenda, const QKeySequence& atalho,
                       QWidget* janela = nullptr);

// The toolbar, the search panel and the grid one under the other; the grid
// takes the room left.
void EmpilhaPesquisa(QWidget* janela, QWidget* barra, QWidget* painel, QWidget* grade);

// The grid's menu, PopupMenu1: the search (F3 anywhere in the window), "OK"
// (Enter) and "Cancela" (Esc anywhere); and PopupMenu2, the search box's own
// menu with one entry (Enter).
struct MenusDaPesquisa {
    QMenu* grade;
    QAction* busca;
    QAction* ok;
    QAction* cancela;
    QMenu* caixa;
    QAction* localizar;
};
MenusDaPesquisa CriaMenus(QWidget* janela, const char* nomeBusca, const QString& legendaBusca,
                          const char* nomeLocalizar, const QString& legendaLocalizar);

// A right click on `alvo` opens `menu` at the mouse (over a grid's cells,
// which are its viewport's).
void AbreMenuEm(QWidget* alvo, QMenu* menu);

// Nobody can pick a row without a screen: a batch run stops here.
void ExigeTela(const QString& janela);

// Without fetching more than two rows; the cursor is left on the first.
bool ExatamenteUmaLinha(db::Query& query);

QStringList NomesDasColunas(db::Query& query);

bool EhRowid(const QString& nome);
