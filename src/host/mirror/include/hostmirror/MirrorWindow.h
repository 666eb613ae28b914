// The invoice-mirror window as a person uses it in the host: the current
// company's invoices with tick boxes, the layout choice, preview on or off and
// the print button, which writes the ticked invoices to ZANTO.CLAUSULA_IN and
// calls the layout's export. The module sees only the view the window holds.
#pragma once

#include "hostmirror/InvoiceMirrorForm.h"
#include "hostmirror/MirrorCommand.h"

#include <memory>

class MirrorWindow : public hostmirror::InvoiceMirrorForm {
public:
    MirrorWindow(db::Database& database, zanto::MirrorExports exports, QWidget* parent = nullptr);
    ~MirrorWindow() override;

    void carregaNotas();

private:
    struct Ui;
    std::unique_ptr<Ui> ui_;
};
