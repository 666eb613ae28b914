// The data module and the session binding: DBSync adopts the host's open
// session, takes over the hand-over rows as connection parameters and sets the
// user-interface language from them.
#include "datamodule/U_Datamodule_Library.h"

#include "db/DatabaseError.h"
#include "db/Query.h"
#include "db/RolePassword.h"
#include "text/Convert.h"

#include <QFileInfo>

TDataModule_Library* DataModule_Library = nullptr;

TDataModule_Library::TDataModule_Library(QObject* owner)
    : QObject(owner) {
    setObjectName(QStringLiteral("DataModule_Library"));
    Database1.setDriverName(QStringLiteral("ORACLE"));
    Database1.afterConnect = [this](db::Database& sender) { Database1AfterConnect(sender); };
    DataModuleCreate(this);
}

QString TranslationFilePath() {
    // The folder of the process's executable, not of this library; known
    // even before any Qt application exists.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath() +
           QStringLiteral("/traducaodevexpress.ini");
}

void TDataModule_Library::DataModuleCreate(QObject*) {
    const QString path = TranslationFilePath();
    if (!QFileInfo::exists(path)) return;
    if (!cxLocalizer.loadFromFile(path)) return;
    cxLocalizer.selectLanguage(1);
    cxLocalizer.activate();
}

static double companyParameter(const db::Database& database) {
    // Converted with the process-wide regional settings, as the host wrote it.
    return text::strToFloatDef(database.param(QStringLiteral("DEFAULT COMPANY")), 1);
}

void TDataModule_Library::Database1AfterConnect(db::Database& Sender) {
    const std::optional<QString> password = db::rolePasswordSetting();
    if (!password)
        throw db::DatabaseError(1979, QStringLiteral("missing or invalid password for role 'ZANTO_USER' (%1)")
                                          .arg(db::rolePasswordSettingHelp()));
    db::Query query(Sender);
    // The password travels as a bound value so it never stands in statement text.
    query.sql().add(QStringLiteral("SET ROLE ZANTO_USER IDENTIFIED BY :senha"));
    query.paramByName(QStringLiteral("senha")).setAsString(*password);
    query.execSQL();

    query.sql().clear();
    query.sql().add(QStringLiteral("BEGIN ZANTO.SET_NLS_PARAMETERS; END;"));
    query.execSQL();

    query.sql().clear();
    query.sql().add(QStringLiteral("BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(:empresa); END;"));
    query.paramByName(QStringLiteral("empresa")).setAsFloat(companyParameter(Sender));
    query.execSQL();
}

void TDataModule_Library::SetEmpresa(double codigo_empresa) {
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().add(QStringLiteral("BEGIN ZANTO.PKG_ZANTO.SET_EMPRESA(:empresa); END;"));
    query.paramByName(QStringLiteral("empresa")).setAsFloat(codigo_empresa);
    query.execSQL();
}

QString LeParametrosSessao() {
    db::Query query(QStringLiteral("Data_Base"));
    query.sql().add(
        QStringLiteral("select * from zanto.zanto_session where name like '*BDE*%' order by n_value"));
    query.open();
    QString lines;
    for (query.first(); !query.eof(); query.next()) {
        QString name = query.fieldByName(QStringLiteral("NAME")).asString();
        name.remove(QStringLiteral("*BDE*"), Qt::CaseSensitive);
        lines += name + QLatin1Char('=') + query.fieldByName(QStringLiteral("C_VALUE")).asString() +
                 QLatin1Char('\n');
    }
    query.close();
    query.sql().clear();
    query.sql().add(QStringLiteral("delete zanto.zanto_session where name like '*BDE*%'"));
    query.execSQL();
    return lines;
}

void BindDataModuleToHostSession(void* handle) {
    db::Database& database = DataModule_Library->Database1;
    database.closeDatasets();
    database.close();
    database.attach(handle);
    const QString parameters = LeParametrosSessao();
    database.close();
    database.setParams(parameters.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    database.attach(handle);

    const int language = text::strToIntDef(database.param(QStringLiteral("LANGUAGE")), 1);
    // A number outside the dispatcher's languages selects the first, as a
    // missing one does.
    if (!DataModule_Library->siLangDispatcher_Main.setActiveLanguage(language))
        DataModule_Library->siLangDispatcher_Main.setActiveLanguage(1);
}
