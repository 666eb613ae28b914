// What a component sees while it prints: the pipeline's values, the page
// being laid out and the text metrics.
#pragma once

#include "db/Value.h"
#include "report/Page.h"

namespace report {

class TextMetrics;

class PrintContext {
public:
    virtual ~PrintContext() = default;
    // The value of a column of the row being printed; null without a pipeline.
    virtual db::Value value(const QString& field) = 0;
    virtual int pageNumber() const = 0;
    virtual double runDateTime() const = 0; // when the run started
    virtual int font(const Font& font) = 0; // index into the page's fonts
    virtual TextMetrics& metrics() = 0;
};

} // namespace report
