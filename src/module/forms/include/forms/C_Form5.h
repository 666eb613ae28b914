// The base windows of the module's screens: TF_Global_Form5 fixes the toolbar
// layout; TF_Single_Form5 adds the close button, Esc to close and Enter to
// move to the next field.
#pragma once

#include <QDialog>

class QFrame;
class QHBoxLayout;
class QMenu;
class QToolButton;
class QVBoxLayout;

class TF_Global_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    QFrame* Panel_ToolBar;
    QWidget* Panel_TopToolBar;
    QWidget* ToolBar1;
    QHBoxLayout* ToolBar1Layout; // the buttons, left to right
    QWidget* Panel_Separator_1;
    QFrame* Bevel_Panel;

    // Where a derived window puts its controls, below the toolbar.
    QWidget* clientArea() const { return client_; }
    QVBoxLayout* clientLayout() const { return clientLayout_; }

    // A flat toolbar button of the family: bold navy text under its glyph.
    QToolButton* addToolButton(const QString& name, const QString& caption, const QString& hint,
                               const QIcon& glyph, int width = 65);

protected:
    void showEvent(QShowEvent* event) override;
    bool sizeable_ = false; // a single border keeps the size it is shown with

private:
    QWidget* client_;
    QVBoxLayout* clientLayout_;
};

class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);
    ~TF_Single_Form5() override;

    QToolButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;

    // Handlers. Derived windows that override one call this class's first.
    void FormCreate(QObject* Sender);
    // Sees every character typed in the window before its control does;
    // setting Key to QChar() swallows it.
    virtual void FormKeyPress(QObject* Sender, QChar& Key);
    virtual void B_SairClick(QObject* Sender);
    virtual void Sair1Click(QObject* Sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
