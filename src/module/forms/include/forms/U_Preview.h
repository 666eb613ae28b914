// TF_Preview: the module's screen preview of a report. A viewer filling the
// window, a tool bar with close, print, page navigation, a go-to-page field
// and a zoom list, and the viewer's status at the bottom.
#pragma once

#include <QDialog>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace report {
class Report;
class Viewer;
} // namespace report
namespace ui {
class TNumEdit;
}

class TF_Preview : public QDialog {
    Q_OBJECT
public:
    explicit TF_Preview(QWidget* parent = nullptr);

    report::Viewer* ppViewer1;
    QWidget* Panel1;
    QLabel* L_Status;
    QWidget* ToolBar1;
    QToolButton* B_Sair;
    QToolButton* B_Imprime;
    QGroupBox* GroupPaginacao;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    ui::TNumEdit* NumEdit1;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;
    QGroupBox* GroupZoom;
    QComboBox* AdrockComboBox1;
    QMenu* PopupMenu1;
    QAction* Imprime1;
    QAction* Irparapgina1;
    QAction* Zoom1;
    QAction* Sair1;

    // The report has been generated into the viewer during this showing.
    bool Executed = false;

    // Attaches the report and shows the window modally until it is closed.
    void Execute(report::Report& Report);

    void FormShow(QObject* Sender);
    void NumEdit1Enter(QObject* Sender);
    void NumEdit1Exit(QObject* Sender);
    // True when the key was one of the page field's keys and has been used.
    bool NumEdit1KeyDown(QObject* Sender, int Key, Qt::KeyboardModifiers Shift);
    void ppViewer1PageChange(QObject* Sender);
    void ppViewer1StatusChange(QObject* Sender);
    void AdrockComboBox1Change(QObject* Sender);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildToolBar();
    void buildViewerAndStatus(QVBoxLayout* outer);
    void buildPopupMenu();
    void connectHandlers();
};
