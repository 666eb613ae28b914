/*
 * Makes Enter move through a form. MoveOnEnter climbs from the focused control towards the form
 * and acts on the first editor or grid it meets: multi-line editors keep the key, grids step to
 * their next column and still receive it. If none is found, the focus moves on and the key is
 * reported as used. MarkGridView sets the property by which a caller can exempt a grid.
 */
#include "forms/EnterKey.h"

#include "ui/DataGrid.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
constexpr const char* kGridView = "gridView";

// The next control of the window in tab order that can take the focus.
void focusNext(QWidget* form, QWidget* from) {
    QWidget* w = from;
    // The focus chain is a ring, so the walk ends back at its start even when no control
    // qualifies.
    do {
        w = w->nextInFocusChain();
        if (w->window() == form->window() && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() &&
            w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    } while (w != from);
}
} // namespace

void MarkGridView(QWidget* grid) {
    grid->setProperty(kGridView, true);
}

bool MoveOnEnter(QWidget* form, QWidget* focused, const QKeyEvent& key, GridViews gridViews) {
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter) return false;
    for (QWidget* w = focused; w && w != form; w = w->parentWidget()) {
        if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) return false;
        if (gridViews == GridViews::KeepEnter && w->property(kGridView).toBool()) return false;
        if (auto* grid = qobject_cast<ui::DataGrid*>(w)) {
            // Hidden columns (ROWID) are passed over.
            const int count = grid->columnCount();
            int next = grid->selectedColumn();
            for (int step = 0; step < count; ++step) {
                // Wraps after the last column: with 4 columns, 3 is followed by 0. The step count
                // ends the search when all are hidden.
                next = next < count - 1 ? next + 1 : 0;
                if (!grid->isColumnHidden(next)) break;
            }
            if (count > 0) grid->setSelectedColumn(next);
            return false;
        }
        if (auto* grid = qobject_cast<QAbstractItemView*>(w)) {
            const QModelIndex current = grid->currentIndex();
            // Stays in the row and wraps: column 2 of 3 gives (2 + 1) % 3 = 0.
            const int columns = grid->model() ? grid->model()->columnCount(current.parent()) : 0;
            if (current.isValid() && columns > 0)
                grid->setCurrentIndex(current.sibling(current.row(), (current.column() + 1) % columns));
            return false;
        }
    }
    focusNext(form, focused ? focused : form);
    return true;
}
