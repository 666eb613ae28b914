// TF_Preview: building the window, first generation when the page field gets
// the focus, the page field's keys, zoom and status.
#include "forms/U_Preview.h"

#include "report/Viewer.h"
#include "ui/Guarded.h"
#include "ui/NumEdit.h"
#include "ui/ToolButton.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The window's buttons leave the focus where it was (the page number).
ui::ToolButtonSpec button(const QString& name, const QString& caption, const QString& hint,
                          const QIcon& glyph) {
    return {name, caption, hint, glyph, true, false};
}

// The menu owns the action; the window merely lists it as well. Each item gets an object name and
// a shortcut valid in the whole window.
QAction* menuItem(QWidget* window, QMenu* menu, const QString& name, const QString& caption,
                  const QKeySequence& key) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    window->addAction(a); // the shortcut works wherever the focus is
    return a;
}

} // namespace

// The build order matters: the tool bar, viewer and status line enter the layout from top to
// bottom, and connectHandlers comes last because it uses the widgets and menu actions made before
// it. No report is generated here; that waits until the window is shown.
TF_Preview::TF_Preview(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("F_Preview"));
    setWindowTitle(QStringLiteral("Visualização"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(buildToolBar());
    buildViewerAndStatus(outer);
    buildPopupMenu();
    connectHandlers();
}

// Close and print, the page navigation with its go-to field, the zoom list.
QWidget* TF_Preview::buildToolBar() {
    QStyle* s = style();
    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto* bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(2, 2, 2, 2);
    B_Sair = ui::toolButton(ToolBar1, button(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                                             QStringLiteral("Fechar a janela"),
                                             s->standardIcon(QStyle::SP_DialogCloseButton)));
    B_Imprime = ui::toolButton(ToolBar1, button(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                                                QStringLiteral("Imprimir o relatório"),
                                                s->standardIcon(QStyle::SP_DialogSaveButton)));
    for (QToolButton* b : {B_Sair, B_Imprime}) {
        b->setMinimumHeight(50);
        bar->addWidget(b);
    }
    auto* divider = new QFrame(ToolBar1);
    divider->setObjectName(QStringLiteral("ToolButton1"));
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    bar->addWidget(divider);

    GroupPaginacao = new QGroupBox(QStringLiteral("Paginação"), ToolBar1);
    GroupPaginacao->setObjectName(QStringLiteral("GroupPaginacao"));
    auto* paging = new QHBoxLayout(GroupPaginacao);
    SpeedButton3 = ui::toolButton(GroupPaginacao, button(QStringLiteral("SpeedButton3"), {},
                                                         QStringLiteral("Primeira página"),
                                                         s->standardIcon(QStyle::SP_MediaSkipBackward)));
    SpeedButton4 = ui::toolButton(GroupPaginacao, button(QStringLiteral("SpeedButton4"), {},
                                                         QStringLiteral("Página anterior"),
                                                         s->standardIcon(QStyle::SP_MediaSeekBackward)));
    NumEdit1 = new ui::TNumEdit(GroupPaginacao);
    NumEdit1->setObjectName(QStringLiteral("NumEdit1"));
    NumEdit1->setAlignment(ui::TNumEdit::Alignment::Center);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    QFont bold = NumEdit1->font();
    bold.setBold(true);
    NumEdit1->setFont(bold);
    // The initial value is set before any signal is connected, so it triggers no page change.
    NumEdit1->setValue(1);
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->setFixedWidth(60);
    SpeedButton5 = ui::toolButton(GroupPaginacao,
                                  button(QStringLiteral("SpeedButton5"), {}, QStringLiteral("Próxima página"),
                                         s->standardIcon(QStyle::SP_MediaSeekForward)));
    SpeedButton6 = ui::toolButton(GroupPaginacao,
                                  button(QStringLiteral("SpeedButton6"), {}, QStringLiteral("Última página"),
                                         s->standardIcon(QStyle::SP_MediaSkipForward)));
    // The casts give the list one common element type. Its order is the order on screen: first,
    // previous, page number, next, last.
    for (QWidget* w : {static_cast<QWidget*>(SpeedButton3), static_cast<QWidget*>(SpeedButton4),
                       static_cast<QWidget*>(NumEdit1), static_cast<QWidget*>(SpeedButton5),
                       static_cast<QWidget*>(SpeedButton6)})
        paging->addWidget(w);
    bar->addWidget(GroupPaginacao);

    GroupZoom = new QGroupBox(QStringLiteral("Zoom"), ToolBar1);
    GroupZoom->setObjectName(QStringLiteral("GroupZoom"));
    auto* zoom = new QHBoxLayout(GroupZoom);
    AdrockComboBox1 = new QComboBox(GroupZoom);
    AdrockComboBox1->setObjectName(QStringLiteral("AdrockComboBox1"));
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    // AdrockComboBox1Change compares these very texts, so a changed entry must be changed there
    // too. The first entry has to stay the page width, because FormShow selects index 0 without
    // telling the viewer.
    AdrockComboBox1->addItems({QStringLiteral("Largura da Página"), QStringLiteral("Página Inteira"),
                               QStringLiteral("Tamanho Normal"), QStringLiteral("10%"), QStringLiteral("25%"),
                               QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                               QStringLiteral("150%")});
    zoom->addWidget(AdrockComboBox1);
    bar->addWidget(GroupZoom);
    // The stretch takes the spare width, which keeps the groups at the left.
    bar->addStretch(1);
    return ToolBar1;
}

void TF_Preview::buildViewerAndStatus(QVBoxLayout* outer) {
    ppViewer1 = new report::Viewer(this);
    ppViewer1->setObjectName(QStringLiteral("ppViewer1"));
    ppViewer1->setBackgroundColor(palette().color(QPalette::Dark));
    ppViewer1->setPageColor(palette().color(QPalette::Base));
    ppViewer1->setZoomSetting(report::Viewer::ZoomSetting::PageWidth);
    ppViewer1->setZoomPercentage(100);
    // Page width is requested again after the percentage so that it is the setting left in force,
    // matching the first entry of the zoom list.
    ppViewer1->setZoomSetting(report::Viewer::ZoomSetting::PageWidth);
    // Stretch factor 1 gives the viewer all the height that the bar and the fixed 15-pixel status
    // panel leave.
    outer->addWidget(ppViewer1, 1);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(15);
    auto* status = new QHBoxLayout(Panel1);
    status->setContentsMargins(4, 0, 4, 0);
    L_Status = new QLabel(QStringLiteral("..."), Panel1);
    L_Status->setObjectName(QStringLiteral("L_Status"));
    QFont statusFont = L_Status->font();
    statusFont.setBold(true);
    L_Status->setFont(statusFont);
    status->addWidget(L_Status);
    outer->addWidget(Panel1);
}

// The context menu; its shortcuts work wherever the focus is.
void TF_Preview::buildPopupMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Imprime1 = menuItem(this, PopupMenu1, QStringLiteral("Imprime1"), QStringLiteral("Imprime"),
                        QKeySequence(Qt::CTRL | Qt::Key_P));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    Irparapgina1 = menuItem(this, PopupMenu1, QStringLiteral("Irparapgina1"),
                            QStringLiteral("Ir para página ..."), QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = menuItem(this, PopupMenu1, QStringLiteral("Zoom1"), QStringLiteral("Zoom"),
                     QKeySequence(Qt::CTRL | Qt::Key_Z));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N3"));
    // As a window shortcut, Escape ends in the same close() as the B_Sair button.
    Sair1 = menuItem(this, PopupMenu1, QStringLiteral("Sair1"), QStringLiteral("Sair"),
                     QKeySequence(Qt::Key_Escape));
    // With this policy Qt emits a signal instead of opening a menu itself. The position comes in
    // window coordinates, while popup expects screen coordinates, hence mapToGlobal.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });
}

void TF_Preview::connectHandlers() {
    // The page field is the first control that takes the focus.
    setTabOrder(NumEdit1, AdrockComboBox1);
    // The viewer must not take the focus, since the scrolling and paging keys are handled only
    // while the page field has it. The loop below reaches just the children that exist by now.
    ppViewer1->setFocusPolicy(Qt::NoFocus);
    for (QWidget* w : ppViewer1->findChildren<QWidget*>())
        w->setFocusPolicy(Qt::NoFocus);

    connect(B_Sair, &QToolButton::clicked, this, ui::guarded([this] { close(); }));
    connect(B_Imprime, &QToolButton::clicked, this, ui::guarded([this] { ppViewer1->print(); }));
    connect(SpeedButton3, &QToolButton::clicked, this, ui::guarded([this] { ppViewer1->firstPage(); }));
    connect(SpeedButton4, &QToolButton::clicked, this, ui::guarded([this] { ppViewer1->priorPage(); }));
    connect(SpeedButton5, &QToolButton::clicked, this, ui::guarded([this] { ppViewer1->nextPage(); }));
    connect(SpeedButton6, &QToolButton::clicked, this, ui::guarded([this] { ppViewer1->lastPage(); }));
    // Entering the page field starts the first generation; leaving it jumps to the page typed in.
    connect(NumEdit1, &ui::TNumEdit::entered, this, ui::guarded([this] { NumEdit1Enter(NumEdit1); }));
    connect(NumEdit1, &ui::TNumEdit::exited, this, ui::guarded([this] { NumEdit1Exit(NumEdit1); }));
    // The way back: whenever the viewer changes page, by button, key or typed number, the field is
    // updated.
    connect(ppViewer1, &report::Viewer::pageChanged, this,
            ui::guarded([this] { ppViewer1PageChange(ppViewer1); }));
    connect(ppViewer1, &report::Viewer::statusChanged, this,
            ui::guarded([this] { ppViewer1StatusChange(ppViewer1); }));
    connect(AdrockComboBox1, &QComboBox::currentIndexChanged, this,
            ui::guarded([this] { AdrockComboBox1Change(AdrockComboBox1); }));
    // Clicking the button keeps one path for mouse and shortcut; click() also does nothing while
    // the button is disabled.
    connect(Imprime1, &QAction::triggered, this, ui::guarded([this] { B_Imprime->click(); }));
    connect(Irparapgina1, &QAction::triggered, this,
            ui::guarded([this] { NumEdit1->setFocus(Qt::ShortcutFocusReason); }));
    connect(Zoom1, &QAction::triggered, this,
            ui::guarded([this] { AdrockComboBox1->setFocus(Qt::ShortcutFocusReason); }));
    connect(Sair1, &QAction::triggered, this, ui::guarded([this] { B_Sair->click(); }));
    // The filter sees the keys before the field does, which lets NumEdit1KeyDown turn arrows and
    // Home or End into scrolling.
    NumEdit1->installEventFilter(this);
}

// The report is set before exec, because showing the window already starts its generation:
// showEvent focuses the page field, whose entered signal leads to NumEdit1Enter. The viewer gets a
// pointer, so the report must stay alive until exec returns. Maximized is added to the state by
// OR, which leaves the other flags as they are.
void TF_Preview::Execute(report::Report& Report) {
    ppViewer1->setReport(&Report);
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void TF_Preview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Restoring a minimized window also sends a show event; going on would clear Executed and
    // generate the report again.
    if (event->spontaneous()) return;
    // FormShow must run before the focus is set, because it clears the flag that NumEdit1Enter
    // tests.
    ui::guarded([this] { FormShow(this); })();
    // The page field is the first control in tab order: it takes the focus,
    // and with it the first generation.
    NumEdit1->setFocus(Qt::TabFocusReason);
}

void TF_Preview::FormShow(QObject*) {
    // Each new showing of the window generates the report afresh.
    Executed = false;
    // Selected without running the change handler: the viewer keeps page width.
    const QSignalBlocker quiet(AdrockComboBox1);
    AdrockComboBox1->setCurrentIndex(0);
}

// Only the first entry after a showing generates. Later ones, such as the return from the zoom
// list or Ctrl+G, find the flag set and leave the pages alone. The flag is set after
// printToDevices, so if that throws, the next entry tries again.
void TF_Preview::NumEdit1Enter(QObject*) {
    if (Executed) return;
    ppViewer1->printToDevices();
    Executed = true;
}

// Runs both when the field loses the focus and when Enter is pressed in it.
void TF_Preview::NumEdit1Exit(QObject*) {
    ppViewer1->gotoPage(int(NumEdit1->value()));
}

// Handles a key pressed in the page field. True means the key is used up and the field never sees
// it; digits and editing keys such as Backspace fall to the default case and still change the
// number. Left and Right scroll the page, so they do not move the text cursor.
bool TF_Preview::NumEdit1KeyDown(QObject* Sender, int Key, Qt::KeyboardModifiers Shift) {
    QScrollBar* vertical = ppViewer1->scrollBox()->verticalScrollBar();
    QScrollBar* horizontal = ppViewer1->scrollBox()->horizontalScrollBar();
    const int bottom = vertical->maximum(); // the content's height less the visible part
    // Keys of the numeric pad carry an extra modifier, which is masked out so that Ctrl+End works
    // there too. Ctrl+Shift+End does not count as Ctrl alone and just scrolls.
    const bool ctrlOnly = (Shift & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        NumEdit1Exit(Sender);
        return true;
    case Qt::Key_PageUp:
        // Already at the top, so the key turns back a page and shows its lower end; repeated
        // presses thus read upwards without a gap.
        if (vertical->value() == 0) {
            const int before = ppViewer1->absolutePageNo();
            // The maximum is read anew after the turn instead of using bottom, as the page reached
            // may differ in height.
            ppViewer1->priorPage();
            // On the first page there is nothing before: stay at its top.
            if (ppViewer1->absolutePageNo() != before) vertical->setValue(vertical->maximum());
        } else {
            // Moves ten single steps, and the scroll bar limits the result to its range. At 150
            // with a step of 20 the target is -50, so it stops at 0 and the next press turns the
            // page.
            vertical->setValue(vertical->value() - 10 * vertical->singleStep());
        }
        return true;
    case Qt::Key_PageDown:
        // If the whole page fits, the maximum and the value are both 0, so the key turns the page
        // at once.
        if (vertical->value() >= bottom) {
            const int before = ppViewer1->absolutePageNo();
            ppViewer1->nextPage();
            // An unchanged number means there was no next page; the view then stays at the bottom
            // instead of jumping to the top.
            if (ppViewer1->absolutePageNo() != before) vertical->setValue(0);
        } else {
            vertical->setValue(vertical->value() + 10 * vertical->singleStep());
        }
        return true;
    case Qt::Key_End:
        // Ctrl+End goes to the last page, End alone to the bottom of the current one; Home below
        // mirrors this.
        if (ctrlOnly)
            ppViewer1->lastPage();
        else
            vertical->setValue(bottom);
        return true;
    case Qt::Key_Home:
        if (ctrlOnly)
            ppViewer1->firstPage();
        else
            vertical->setValue(0);
        return true;
    case Qt::Key_Left:
        // No range test is needed here or in the cases below, because setValue keeps the value
        // between minimum and maximum.
        horizontal->setValue(horizontal->value() - horizontal->singleStep());
        return true;
    case Qt::Key_Right:
        horizontal->setValue(horizontal->value() + horizontal->singleStep());
        return true;
    case Qt::Key_Up:
        vertical->setValue(vertical->value() - vertical->singleStep());
        return true;
    case Qt::Key_Down:
        vertical->setValue(vertical->value() + vertical->singleStep());
        return true;
    default:
        return false;
    }
}

void TF_Preview::ppViewer1PageChange(QObject*) {
    // Shows the page the viewer is really on, so leaving the field later asks for that same page.
    NumEdit1->setValue(ppViewer1->absolutePageNo());
}

void TF_Preview::ppViewer1StatusChange(QObject*) {
    L_Status->setText(ppViewer1->status());
}

// Picks the zoom by the entry's text. For a percentage the sign is cut off and the rest converted:
// "75%" becomes "75" and then 75. Tamanho Normal has the same effect as 100%.
void TF_Preview::AdrockComboBox1Change(QObject*) {
    const QString zoom = AdrockComboBox1->currentText();
    if (zoom == QStringLiteral("Largura da Página"))
        ppViewer1->setZoomSetting(report::Viewer::ZoomSetting::PageWidth);
    else if (zoom == QStringLiteral("Página Inteira"))
        ppViewer1->setZoomSetting(report::Viewer::ZoomSetting::WholePage);
    else if (zoom == QLatin1String("Tamanho Normal"))
        ppViewer1->setZoomPercentage(100);
    else if (zoom.endsWith(QLatin1Char('%')))
        ppViewer1->setZoomPercentage(zoom.chopped(1).toInt());
    // Gives the focus back to the page field so that the arrow and page keys scroll again.
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

bool TF_Preview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == NumEdit1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The result of NumEdit1KeyDown becomes the filter's answer: true stops the key here,
        // false lets the field handle it.
        return ui::guarded([&] { return NumEdit1KeyDown(NumEdit1, key->key(), key->modifiers()); })();
    }
    return QDialog::eventFilter(watched, event);
}
