// TF_Global_Form5 and TF_Single_Form5: the toolbar layout, the close button,
// Esc through PopupMenu3 and the Enter rule.
#include "forms/C_Form5.h"

#include "forms/EnterKey.h"
#include "ui/Guarded.h"
#include "ui/ToolButton.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QWidget* whitePanel(QWidget* parent, const QString& name) {
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    // Without this the widget would not paint the white set in its palette.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::white);
    w->setPalette(p);
    return w;
}
} // namespace

// ---- TF_Global_Form5 -----------------------------------------------------------

TF_Global_Form5::TF_Global_Form5(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    // Two stacked parts: the toolbar panel keeps its own height and the client area, added with
    // stretch 1, takes the rest.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    Panel_ToolBar = new QFrame(this);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setFrameShape(QFrame::NoFrame);
    Panel_ToolBar->setAutoFillBackground(true);
    QPalette white = Panel_ToolBar->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel_ToolBar->setPalette(white);
    Panel_ToolBar->setFixedHeight(37);
    outer->addWidget(Panel_ToolBar);

    auto* bar = new QVBoxLayout(Panel_ToolBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    Panel_TopToolBar = whitePanel(Panel_ToolBar, QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setFixedHeight(5);
    bar->addWidget(Panel_TopToolBar);
    ToolBar1 = whitePanel(Panel_ToolBar, QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(30);
    bar->addWidget(ToolBar1);
    ToolBar1Layout = new QHBoxLayout(ToolBar1);
    ToolBar1Layout->setContentsMargins(0, 0, 0, 0);
    ToolBar1Layout->setSpacing(0);
    Panel_Separator_1 = whitePanel(ToolBar1, QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedWidth(1);
    ToolBar1Layout->addWidget(Panel_Separator_1);
    // Must stay the last item: it pushes the buttons to the left, and addToolButton inserts before
    // it by position.
    ToolBar1Layout->addStretch(1);
    bar->addStretch(1);
    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setFixedHeight(3);
    bar->addWidget(Bevel_Panel);

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    clientLayout_ = new QVBoxLayout(client_);
    outer->addWidget(client_, 1);
}

QToolButton* TF_Global_Form5::addToolButton(const QString& name, const QString& caption, const QString& hint,
                                            const QIcon& glyph, int width) {
    // Flat, the caption under the glyph; toolbar buttons never take the focus.
    QToolButton* b = ui::toolButton(ToolBar1, {name, caption, hint, glyph, true, false});
    b->setIconSize(QSize(12, 12));
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    b->setPalette(p);
    // 26 pixels high unless the caption under the glyph needs more: a
    // caption is never cut; the bar grows with its buttons.
    const QSize needed = b->sizeHint();
    // The size hint is taken after the icon size and bold font are set, since both change it. The
    // width passed in is a minimum, not a limit.
    b->setFixedSize(std::max(width, needed.width()), std::max(26, needed.height()));
    // setFixedHeight also sets the minimum, so minimumHeight() reads back the current height, and
    // the maximum means the bar never shrinks. A button 40 high makes the toolbar 44 and the panel
    // 5 + 44 + 3 = 52.
    ToolBar1->setFixedHeight(std::max(ToolBar1->minimumHeight(), b->minimumHeight() + 4));
    Panel_ToolBar->setFixedHeight(std::max(Panel_ToolBar->minimumHeight(), Panel_TopToolBar->minimumHeight() +
                                                                               ToolBar1->minimumHeight() +
                                                                               Bevel_Panel->minimumHeight()));
    ToolBar1Layout->insertWidget(ToolBar1Layout->count() - 1, b); // before the stretch
    return b;
}

void TF_Global_Form5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Checked when shown, not when built, so a derived constructor can still change sizeable_ and
    // the size locked is the final one.
    if (!sizeable_) setFixedSize(size());
}

// ---- TF_Single_Form5 -----------------------------------------------------------

TF_Single_Form5::TF_Single_Form5(QWidget* parent)
    : TF_Global_Form5(parent) {
    // Each constructor down the hierarchy overwrites the name, so the most derived one that sets
    // it wins.
    setObjectName(QStringLiteral("F_Single_Form5"));
    sizeable_ = true;
    // Replaces the base's flags altogether: a plain window without a maximize button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::Text, Qt::black);
    setPalette(p);

    // Added first, so it stands leftmost among the buttons.
    B_Sair = addToolButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"),
                           style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(B_Sair, &QToolButton::clicked, this, ui::guarded([this] { B_SairClick(B_Sair); }));

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(QStringLiteral("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    addAction(Sair1); // the shortcut works wherever the focus is
    connect(Sair1, &QAction::triggered, this, ui::guarded([this] { Sair1Click(Sair1); }));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu3->popup(mapToGlobal(at)); });

    // Key preview: the window sees typed characters before its controls.
    qApp->installEventFilter(this);
    // Within this constructor the call reaches this class's own FormCreate, whatever a derived
    // class declares; a derived form has to run its own handler itself.
    FormCreate(this);
}

TF_Single_Form5::~TF_Single_Form5() {
    // Pairs with the install in the constructor: until here the filter is offered the events of
    // the whole application, not just this window's.
    qApp->removeEventFilter(this);
}

void TF_Single_Form5::FormCreate(QObject*) {
    // Lets pending work such as painting run while the form is still being built. Clicks and keys
    // stay queued, so the user cannot start anything on it yet.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TF_Single_Form5::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on the application, so nearly everything is turned away here. Qt also sends
    // keys to window objects that are not widgets; this test is what makes the cast below valid.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    // Each open form has its own filter and answers only for its own controls.
    if (w->window() != this) return false;
    // A key travels up the parents when ignored; the window sees it once, at
    // the control that has the focus.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : this;
    if (w != target) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Arrows and function keys carry no text, and Ctrl or Alt combinations are commands, not
    // typing; all of these go on untouched.
    if (key->text().isEmpty() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
    QChar ch = key->text().at(0);
    try {
        FormKeyPress(this, ch);
    } catch (const std::exception& e) {
        // An exception must not travel through Qt's event dispatch, so it is reported here. The
        // key then goes on to the control unless the handler had already cleared it.
        ui::handleException(e);
    }
    // The handler answers through the character: cleared to null, the event stops here; left as it
    // was, the control receives it. An "a" passes on, and so does an Enter that MoveOnEnter did
    // not use.
    return ch.isNull(); // swallowed
}

void TF_Single_Form5::FormKeyPress(QObject*, QChar& Key) {
    if (Key != QChar(13)) return;
    // Only the character arrives here, so a key event is rebuilt for MoveOnEnter. Return and the
    // keypad's Enter both give character 13 and end up as the same key.
    const QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    if (MoveOnEnter(this, focusWidget(), enter, GridViews::KeepEnter)) Key = QChar();
}

void TF_Single_Form5::B_SairClick(QObject*) {
    // Goes through the close event, so a form that refuses it stays open.
    close();
}

void TF_Single_Form5::Sair1Click(QObject*) {
    // Esc takes the button's way, so whatever is connected to B_Sair runs too, and a disabled
    // button makes Esc do nothing.
    B_Sair->click();
}
