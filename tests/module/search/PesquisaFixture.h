// A small database of people bound to "Data_Base", and helpers to read a
// search dialog's statement and grid.
#pragma once

#include "db/Database.h"
#include "db/Query.h"
#include "db/Session.h"
#include "ui/Batch.h"
#include "ui/DataGrid.h"
#include "ui/Scripted.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <gtest/gtest.h>
#include <memory>

// Gives each test a fresh in-memory database with six people, attached under the name the tests
// share, and interactive mode switched on. SetUp must open the session before it can attach the
// database or fill the table, and TearDown puts the batch setting back for the next test. The
// static helpers read the grid through its model, so tests compare what the view is fed as plain
// strings.
class PesquisaFixture : public ::testing::Test {
protected:
    void SetUp() override {
        session = db::Session::openMemory();
        database.attach(session->handle());
        session->execute(QStringLiteral("CREATE TABLE ZANTO.PESSOA (CODIGO NUMBER(5), NOME VARCHAR2(60), "
                                        "ATIVO NUMBER(1))"));
        // Rows are chosen for the searches: "ab" occurs in 1, 2, 5 and 6, "d'a" only in 3, and 2
        // and 6 are inactive.
        const struct {
            int codigo;
            const char* nome;
            int ativo;
        } pessoas[] = {{1, "Cabana Alves", 1}, {2, "Zélia Abreu", 0},    {3, "Padaria D'Ajuda", 1},
                       {4, "Bruno Lima", 1},   {5, "Abacate Frutas", 1}, {6, "Armazém Abaeté", 0}};
        for (const auto& p : pessoas)
            session->execute(QStringLiteral("insert into ZANTO.PESSOA values (:c, :n, :a)"),
                             {{QStringLiteral("c"), db::Value::integer(p.codigo)},
                              {QStringLiteral("n"), db::Value::text(QString::fromUtf8(p.nome))},
                              {QStringLiteral("a"), db::Value::integer(p.ativo)}});
        // In batch mode a dialog's Open throws instead of showing a window.
        ui::setBatch(false);
    }
    void TearDown() override { ui::resetBatch(); }

    // The visible columns' titles and the rows the grid shows, as text.
    static QStringList titulosVisiveis(const ui::DataGrid& grade) {
        QStringList titulos;
        for (int c = 0; c < grade.model()->columnCount(); ++c)
            if (!grade.isColumnHidden(c)) titulos << grade.model()->headerData(c, Qt::Horizontal).toString();
        return titulos;
    }
    // The index counts the model's columns, so hidden ones count too.
    static QStringList coluna(const ui::DataGrid& grade, int c) {
        QStringList valores;
        for (int r = 0; r < grade.model()->rowCount(); ++r)
            valores << grade.model()->index(r, c).data().toString();
        return valores;
    }

    // Declared first, so it is destroyed after the database attached to its handle.
    std::unique_ptr<db::Session> session;
    db::Database database{QStringLiteral("Data_Base")};
    ui::ScriptedServices services;
};
