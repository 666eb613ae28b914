// Enter moves on, as in the module's windows with key preview: in a data grid
// the current column moves one to the right (wrapping to the first) and the
// key goes on to the grid; a grid view and a multi-line text box keep Enter
// as it is; elsewhere the key is swallowed and the focus goes to the next
// control in tab order.
#pragma once

class QKeyEvent;
class QWidget;

// True when the key was Enter and has been handled (the caller drops it).
// The report windows treat grid views as data grids.
enum class GridViews { KeepEnter, AsDataGrids };
bool MoveOnEnter(QWidget* form, QWidget* focused, const QKeyEvent& key, GridViews gridViews);

// Marks a grid as a grid view (the grid toolkit's table view) rather than a
// data grid, for the Enter rule.
void MarkGridView(QWidget* grid);
