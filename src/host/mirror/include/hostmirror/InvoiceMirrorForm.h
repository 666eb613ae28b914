// The host's invoice-mirror window: a dialog that owns its printer and its
// database, builds the members the module prints from with the statements the
// window declares, and prepares a print (company parameters, the chosen
// invoices, the check queries). The module gets only the view.
#pragma once

#include "zanto/Espelho_Nota_Saida.h"

#include <QDialog>
#include <memory>

class QPrinter;

namespace db {
class Database;
} // namespace db

namespace hostmirror {

class InvoiceMirrorForm : public QDialog, public TF_Espelho_Nota_Saida {
public:
    // Every query of the window runs on database, the host's own database
    // object on its session.
    explicit InvoiceMirrorForm(db::Database& database, QWidget* parent = nullptr);
    ~InvoiceMirrorForm() override;

    // What the print exports receive.
    TF_Espelho_Nota_Saida* view() { return this; }

    // Opens Q_Parametros on the current company, the chosen invoices and the
    // two check queries on their load. The invoices must already stand in
    // ZANTO.CLAUSULA_IN under CHAVE 1.
    void preparaImpressao();

protected:
    db::Database& database() const { return database_; }

private:
    db::Database& database_;
    std::unique_ptr<QPrinter> printer_;
};

} // namespace hostmirror
