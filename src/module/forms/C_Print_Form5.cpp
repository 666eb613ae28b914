// TF_Print_Form5: tool bar, click guard, Enter key, printer dialog.
#include "forms/C_Print_Form5.h"

#include "datamodule/U_Datamodule_Library.h"
#include "forms/EnterKey.h"
#include "forms/U_Preview.h"
#include "forms/U_RelatorioExportar.h"
#include "ui/Dialogs.h"
#include "ui/Guarded.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPrinter>
#include <QStyle>
#include <QToolButton>

// Every button exists and has its object name before the translations are subscribed, because the
// translation table finds its targets by those names. FormCreate comes last and connects the two
// report buttons.
TF_Print_Form5::TF_Print_Form5(QWidget* parent)
    : TF_Global_Form5(parent) {
    setObjectName(QStringLiteral("F_Print_Form5"));
    setWindowTitle(QStringLiteral("Relatorio"));
    // Single border, only the system menu; centred on the screen.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    QStyle* s = style();
    B_Visualiza = addToolButton(QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                                QStringLiteral("Exibir o relatório em vídeo"),
                                s->standardIcon(QStyle::SP_FileDialogContentsView));
    B_Imprime =
        addToolButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                      QStringLiteral("Imprimir o relatório"), s->standardIcon(QStyle::SP_DialogSaveButton));
    B_Exportar = addToolButton(QStringLiteral("B_Exportar"), QStringLiteral("E&xportar"),
                               QStringLiteral("Exportar"), s->standardIcon(QStyle::SP_DriveFDIcon));
    B_Envia = addToolButton(QStringLiteral("B_Envia"), QStringLiteral("&Envia"),
                            QStringLiteral("Enviar E-mail"), s->standardIcon(QStyle::SP_ArrowForward));
    B_Sair = addToolButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                           QStringLiteral("Fechar a janela"), s->standardIcon(QStyle::SP_DialogCloseButton));
    auto* divider = new QFrame(ToolBar1);
    divider->setObjectName(QStringLiteral("ToolButton1"));
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setFixedWidth(8);
    // The index count() - 1 puts the divider just before the layout's last item: with 6 items it
    // goes in at 5 and the last one moves to 6.
    ToolBar1Layout->insertWidget(ToolBar1Layout->count() - 1, divider);
    ToolButton1 = divider;
    // Both are built but start hidden; a window that wants them has to show them itself.
    B_Exportar->setVisible(false);
    B_Envia->setVisible(false);
    connect(B_Sair, &QToolButton::clicked, this, ui::guarded([this] { B_SairClick(B_Sair); }));

    // Without the data module nothing is subscribed and the window keeps the Portuguese texts set
    // above.
    if (DataModule_Library) {
        translations().subscribe(this, DataModule_Library->siLangDispatcher_Main);
        dialogTranslations().subscribe(this, DataModule_Library->siLangDispatcher_Main);
    }
    // Key preview: the window sees its controls' keys first.
    qApp->installEventFilter(this);
    // Called from a constructor, so this class's own version runs even if a derived window
    // overrides it.
    FormCreate();
}

// The filter sits on the application object, so it is taken off before the base parts of the
// window are torn down.
TF_Print_Form5::~TF_Print_Form5() {
    qApp->removeEventFilter(this);
}

void TF_Print_Form5::FormCreate() {
    // Lets pending paints and timers run, while clicks and keys stay queued until normal event
    // handling resumes.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The derived window's handlers, reached through the virtual calls, are
    // kept; the buttons run them through the guard.
    EventoVisualizaFilho = [this](QObject* sender) { B_VisualizaClick(sender); };
    EventoImprimeFilho = [this](QObject* sender) { B_ImprimeClick(sender); };
    // Each button passes itself as the sender, which ExecutarProtegido uses to pick the handler.
    connect(B_Visualiza, &QToolButton::clicked, this,
            ui::guarded([this] { ExecutarProtegido(B_Visualiza); }));
    connect(B_Imprime, &QToolButton::clicked, this, ui::guarded([this] { ExecutarProtegido(B_Imprime); }));
    BotaoClicado = false;
}

// Runs one report handler at a time. A handler may open dialogs that process events, so a second
// click can arrive while the first is still at work; BotaoClicado makes that nested call return.
// The focus is cleared before the flag is tested, so even an ignored click ends the edit in the
// current field.
void TF_Print_Form5::ExecutarProtegido(QObject* Sender) {
    // Taking the focus away first runs the exit check of a field being edited.
    if (QWidget* active = focusWidget()) active->clearFocus();
    if (BotaoClicado) return;
    BotaoClicado = true;
    // The destructor resets the flag on return and on exception alike; a plain assignment after
    // the call would be skipped by a throw and leave both buttons dead. It is created after the
    // early return, so a nested call cannot clear the outer call's flag.
    struct Clear {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{BotaoClicado};
    const auto& handler = Sender == B_Imprime ? EventoImprimeFilho : EventoVisualizaFilho;
    if (handler) handler(Sender);
}

void TF_Print_Form5::Preview(QObject*, report::Report& Report) {
    // Released also when the preview fails.
    TF_Preview F_Preview;
    // Execute returns once the preview is closed, so Report has to stay alive only for this call.
    F_Preview.Execute(Report);
}

void TF_Print_Form5::exportar_relatorio(db::Query* Q_Registro, report::Report* ppRelatorio,
                                        int NumeroTotalColunas) {
    // The dialog is modal and local; the query and the report must stay valid until exec returns.
    TF_RelatorioExportar F_RelatorioExportar;
    F_RelatorioExportar.Q_Registro = Q_Registro;
    F_RelatorioExportar.ppRelatorio = ppRelatorio;
    F_RelatorioExportar.NumeroTotalColunas = NumeroTotalColunas;
    F_RelatorioExportar.exec();
}

// Defaults for windows that override neither handler: their buttons then do nothing.
void TF_Print_Form5::B_VisualizaClick(QObject*) {}
void TF_Print_Form5::B_ImprimeClick(QObject*) {}
void TF_Print_Form5::FormShow() {}

void TF_Print_Form5::showEvent(QShowEvent* event) {
    TF_Global_Form5::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored; they must not run FormShow again.
    if (!event->spontaneous()) ui::guarded([this] { FormShow(); })();
}

void TF_Print_Form5::B_SairClick(QObject*) {
    close();
}

void TF_Print_Form5::ToolButton6Click(QObject*) {
    close();
}

void TF_Print_Form5::B_ConfiguraClick(QObject*) {
    QPrinter printer; // the dialog offers page ranges
    ui::execPrintDialog(printer, this);
}

bool TF_Print_Form5::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the events of the whole application, so all but key presses leave at once.
    if (event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Once per key: when it reaches the focused control of this window.
    if (!widget || widget != QApplication::focusWidget() || widget->window() != this) return false;
    // A true result swallows Enter, so neither the control nor its parents receive it. AsDataGrids
    // gives views marked by MarkGridView no exemption.
    return MoveOnEnter(this, widget, *static_cast<QKeyEvent*>(event), GridViews::AsDataGrids);
}
