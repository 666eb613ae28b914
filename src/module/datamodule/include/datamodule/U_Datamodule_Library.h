// The module's shared data module: its only database object, the language
// dispatcher every translatable form follows, and the grid toolkit's localizer.
#pragma once

#include "db/Database.h"
#include "i18n/LangDispatcher.h"
#include "i18n/Localizer.h"

#include <QObject>
#include <QString>

class TDataModule_Library : public QObject {
public:
    explicit TDataModule_Library(QObject* owner);

    db::Database Database1{QStringLiteral("Data_Base")};
    i18n::LangDispatcher siLangDispatcher_Main{
        {QStringLiteral("Portuguese"), QStringLiteral("Spanish"), QStringLiteral("English")}};
    i18n::Localizer cxLocalizer;

    void DataModuleCreate(QObject* Sender);
    void Database1AfterConnect(db::Database& Sender);
    void SetEmpresa(double codigo_empresa);
};

extern TDataModule_Library* DataModule_Library;

// Reads and deletes the host's session hand-over rows; returns them as
// NAME=value lines, each ended by a line break.
QString LeParametrosSessao();

// The binding steps of DBSync that concern the data module (steps 3 to 9).
void BindDataModuleToHostSession(void* handle);

// The file the localizer reads, beside the process's executable.
QString TranslationFilePath();
