/*
 * Turns database values into text: floats and date-times go through the text converters, all other
 * types through the value's own asString.
 */
#include "forms/FieldText.h"

#include "text/Convert.h"
#include "text/DateTime.h"

QString ValueText(const db::Value& value) {
    switch (value.type()) {
    case db::FieldType::Float:
        return text::floatToStr(value.asFloat());
    case db::FieldType::DateTime:
        return text::dateTimeToStr(value.asDateTime());
    default:
        return value.asString();
    }
}

QString FieldText(const db::Field& field) {
    return ValueText(field.value());
}
