/*
 * Gathers the state of the binding into lines of text: some values come from the data module's
 * memory, others from queries on the bound session. Parameter lines pass through ShowableParameter
 * before they are joined, so a secret's value does not reach the text.
 */
#include "ModuleInfo.h"

#include "ModuleGlobals.h"
#include "datamodule/SharedLookups.h"
#include "datamodule/U_Datamodule_Library.h"
#include "db/Query.h"

#include <QStringList>

// Looks for the secret words anywhere in the name, in any case: "db_password=abc" becomes
// "db_password=********". The mask has a fixed length, so it does not tell the value's. A line
// without "=" is all name.
QString ShowableParameter(const QString& line) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    const QString name = eq < 0 ? line : line.left(eq);
    static const QStringList secretWords = {QStringLiteral("PASSWORD"), QStringLiteral("SENHA"),
                                            QStringLiteral("PWD"), QStringLiteral("SECRET")};
    for (const QString& word : secretWords)
        if (name.contains(word, Qt::CaseInsensitive)) return name + QStringLiteral("=********");
    return line;
}

// Uses the same pattern as the delete in LeParametrosSessao, so it counts rows that have not been
// taken over. A count returns one row even when nothing matches.
static int handOverRowsLeft() {
    db::Query query;
    query.sql().add(
        QStringLiteral("select count(*) QUANTIDADE from zanto.zanto_session where name like '*BDE*%'"));
    query.open();
    return int(query.fieldByName(QStringLiteral("QUANTIDADE")).asInteger());
}

QString ModuleInfoText() {
    // RunModuleCommand answers the info command before its own test for a binding, so this test
    // has to protect the queries below.
    if (!ModuleGlobals::loaded() || !DataModule_Library || !DataModule_Library->Database1.connected())
        return QStringLiteral("module: not bound (DBSync has not run)\n");
    TDataModule_Library& dm = *DataModule_Library;
    const int company = int(EmpresaAtual().asInteger());
    const int language = dm.siLangDispatcher_Main.activeLanguage();

    QStringList out;
    out << QStringLiteral("database user: ") + UsuarioBanco();
    // Company 0 reads "0 - <Todas>", because NomeEmpresa answers so for codes not above zero.
    out << QStringLiteral("current company: %1 - %2").arg(company).arg(NomeEmpresa(company));
    out << QStringLiteral("language: %1 %2")
               .arg(language)
               .arg(dm.siLangDispatcher_Main.languageName(language));
    QStringList shown;
    for (const QString& line : dm.Database1.params())
        shown << ShowableParameter(line);
    out << QStringLiteral("parameters taken over: ") + shown.join(QStringLiteral("; "));
    out << QStringLiteral("hand-over rows left: %1").arg(handOverRowsLeft());
    out << QStringLiteral("translation file: ") +
               (dm.cxLocalizer.active()
                    ? QStringLiteral("%1 (language \"%2\")")
                          .arg(TranslationFilePath(),
                               dm.cxLocalizer.languages().value(dm.cxLocalizer.selectedLanguage()))
                    : QStringLiteral("none"));
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
