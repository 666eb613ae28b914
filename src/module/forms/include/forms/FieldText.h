// A field's value as text the way the original platform wrote it: numbers with
// the regional decimal separator, dates as dd/mm/yyyy with the time only when
// there is one; null is the empty text.
#pragma once

#include "db/Query.h"

#include <QString>

QString FieldText(const db::Field& field);
QString ValueText(const db::Value& value);
