// The streamed layout of a report run: pages are laid out when asked for,
// from the data pipeline read forward. The layout keeps, for every page laid
// out so far, where it starts (row number and group state), never the pages
// themselves beyond a few recent ones: going back lays a page out again from
// its start without running the query again.
#pragma once

#include "report/Page.h"

#include <functional>
#include <memory>

namespace report {

class Report;

class Layout {
public:
    enum class Mode {
        // Pages in any order (the viewer): rows read stay in the query, so a
        // page can be laid out again from its first row.
        Random,
        // Pages in order once (printer, PDF): the query keeps no row behind
        // the current one, so memory does not grow with the report.
        Forward,
    };

    // Starts the run: the report's BeforePrint, the pipeline at its first row
    // (opened when closed).
    Layout(Report& report, Mode mode);
    ~Layout();
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    // Page `index` (0-based), laid out when needed; nullptr past the last
    // page. In Forward mode pages must be asked for in order.
    std::shared_ptr<const Page> page(int index);

    // Pages known so far; the total once complete().
    int knownPageCount() const;
    // The last row has been read and the last page laid out.
    bool complete() const;
    // Lays out to the end: the total page count.
    int pageCount();

    // Called once for every page when it is first laid out, in page order.
    void setPageObserver(std::function<void(const Page&)> observer);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace report
