// A small dataset for the exports: an in-memory database bound to "Data_Base"
// with one table whose columns cover every kind of value.
#pragma once

#include "db/Database.h"
#include "db/Query.h"
#include "db/Session.h"

#include <QTemporaryDir>
#include <memory>

// Builds a throwaway in-memory database with two rows and hands out opened queries over it. The
// constructor creates and fills the table, then attaches the session's handle to the database the
// queries are built on, so query() works as soon as the object exists. Tests can add rows through
// session before calling query(), and they write their files into dir, which Qt removes together
// with the object.
class ExportData {
public:
    ExportData() {
        session = db::Session::openMemory();
        session->execute(
            QStringLiteral("CREATE TABLE ZANTO.CLIENTE_EXP (CODIGO NUMBER(10), NOME_COMPLETO_DO_CLIENTE "
                           "VARCHAR2(60), CEP VARCHAR2(8), VALOR NUMBER(12,2), EMISSAO DATE)"));
        session->execute(QStringLiteral("INSERT INTO ZANTO.CLIENTE_EXP VALUES (1, 'Ana', '01310', 1234.5, "
                                        "TO_DATE('15/03/2024', 'DD/MM/YYYY'))"));
        // The second row carries the nulls and the only time of day.
        session->execute(QStringLiteral("INSERT INTO ZANTO.CLIENTE_EXP VALUES (2, NULL, '20040', NULL, "
                                        "TO_DATE('16/03/2024 10:30:00', 'DD/MM/YYYY HH24:MI:SS'))"));
        database.attach(session->handle());
    }

    // Rows ordered by code; none when empty.
    std::unique_ptr<db::Query> query(bool empty = false) {
        auto q = std::make_unique<db::Query>(database);
        q->sql().add(QStringLiteral("SELECT CODIGO, NOME_COMPLETO_DO_CLIENTE, CEP, VALOR, EMISSAO"));
        q->sql().add(QStringLiteral("  FROM ZANTO.CLIENTE_EXP"));
        if (empty) q->sql().add(QStringLiteral(" WHERE CODIGO < 0"));
        q->sql().add(QStringLiteral(" ORDER BY CODIGO"));
        q->open();
        return q;
    }

    // Declared before database, so it is destroyed after the object that holds its handle.
    std::unique_ptr<db::Session> session;
    db::Database database{QStringLiteral("Data_Base")};
    QTemporaryDir dir;
};
