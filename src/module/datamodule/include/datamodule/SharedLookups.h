// Lookups against the host schema that the module's windows and printouts
// share, and two text routines. Each database routine runs its own temporary
// query on "Data_Base" and keeps nothing between calls.
#pragma once

#include "db/Value.h"

#include <QImage>
#include <QString>
#include <optional>

QString NomeEmpresa(double codigo_empresa);
// The current company's logo, or nothing when there is none or it cannot be read.
std::optional<QImage> LogotipoEmpresa();
QString UsuarioBanco();
db::Value BuscaValor(const QString& tabela, const QString& campo, const QString& campo_chave,
                     const QString& condicao, const db::Value& valor_chave);
db::Value ValorConfiguracao(const QString& campo);
db::Value EmpresaAtual();
double DataHoraServidor();
QString RamoAtividadeEmpresa(double codigo_empresa);
QString SubstituiTexto(const QString& texto, const QString& procura, const QString& troca);
QString UneLinhas(const QString& texto);
