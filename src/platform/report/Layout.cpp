// The layout run. A cursor says what prints next (title, a group header, the
// detail of a row, group footers, the summary) and on which row; each page
// starts from a copy of the cursor, so a page can be laid out again from
// there. Bands never split: one that does not fit starts the next page. A
// group header that keeps with its first row goes along with that row.
#include "report/Layout.h"

#include "PrintContext.h"
#include "TextMetrics.h"
#include "db/DatabaseError.h"
#include "db/Query.h"
#include "report/Report.h"
#include "text/DateTime.h"

#include <QHash>

#include <deque>
#include <stdexcept>

namespace report {

namespace {

// Lays out a report page by page, on demand. Layout::page hands a copy of the cursor to layOut,
// which alternates between normalize, to find the next band that prints, and measure, place and
// passBand, to print it and step over it. Moving past a row happens in normalize alone, so the
// cursor and the query must stand on the same row whenever a page begins; restore sees to that in
// Random mode. Forward mode only goes onwards. Components read values, fonts and the page number
// through Impl, which is their PrintContext.
constexpr double kEpsilon = 1e-6;
// Height limit for stretching components, in millimetres. It is finite, so the usual comparisons
// and std::min work on it.
constexpr double kUnlimited = 1e9;
// Beyond this number the page added first is dropped; a caller that still holds its shared_ptr
// keeps it alive.
constexpr size_t kCachedPages = 4;

// Everything needed to resume the run, held by value, so that a copy is an independent restart
// point. The level counts upwards through the headers and downwards through the footers.
struct Cursor {
    enum class Step { Title, Headers, Detail, Advance, Footers, Summary, Done };
    Step step = Step::Title;
    int level = 0;      // Headers: next group to open; Footers: next group to close
    int breakLevel = 0; // outermost group that changed
    bool atEnd = false; // the rows are exhausted
    int recNo = 0;      // the pipeline's row, 1-based
    // The break value of each group as of the last row read, outermost group first; Advance
    // compares the next row with it.
    std::vector<db::Value> groupValues;
    std::vector<db::Value> snapshot; // columns the footers read, from the row before a break
};

// A band of height 0 still counts when it has components. An invisible band is skipped before its
// beforePrint runs.
bool printable(const Band& band) {
    return band.visible && (band.height > 0 || !band.components().empty());
}

struct Measured {
    double height = 0;
    std::vector<DrawOp> ops; // relative to the band's top left
};

} // namespace

struct Layout::Impl : PrintContext {
    Impl(Report& r, Mode m)
        : report(r)
        , mode(m) {}
    // Gives the query back its earlier direction setting, so the query must still exist when the
    // layout is destroyed.
    ~Impl() override {
        if (query && mode == Mode::Forward) query->setUniDirectional(wasUniDirectional);
    }

    Report& report;
    Mode mode;
    TextMetrics textMetrics;
    db::Query* query = nullptr;
    bool wasUniDirectional = false;
    bool rows = false; // the pipeline has at least one row
    std::vector<int> breakColumns;
    // Parallel to Cursor::snapshot: entry k there is the value of column snapshotColumns[k].
    std::vector<int> snapshotColumns;
    QHash<QString, int> columns; // upper-case name -> index
    double started = 0;

    std::vector<Cursor> starts; // starts[i]: the cursor at the top of page i
    Cursor live;                // the cursor after the last page laid out in order
    int liveIndex = 0;          // the page live starts
    bool done = false;
    bool broken = false; // a forward run that failed
    int total = 0;
    std::deque<std::pair<int, std::shared_ptr<const Page>>> cache;
    std::function<void(const Page&)> observer;

    // while a page is laid out
    Page* page = nullptr;
    bool fromSnapshot = false;

    // PrintContext
    db::Value value(const QString& field) override {
        if (!query) return {};
        const auto it = columns.constFind(field.toUpper());
        if (it == columns.constEnd())
            throw db::DatabaseError(0, QStringLiteral("Field '%1' not found").arg(field));
        // Footers print when the query already stands on the next row, so their columns come from
        // the snapshot. A column that was not collected falls through to the query's current row.
        if (fromSnapshot) {
            const int i = *it;
            for (size_t k = 0; k < snapshotColumns.size(); ++k)
                if (snapshotColumns[k] == i) return currentSnapshot->at(k);
        }
        return query->field(*it).value();
    }
    int pageNumber() const override { return page ? page->number : 0; }
    double runDateTime() const override { return started; }
    int font(const Font& f) override { return page->fontIndex(f); }
    TextMetrics& metrics() override { return textMetrics; }

    // Set by measure to the snapshot of the cursor it was given; it is read only when fromSnapshot
    // is true.
    const std::vector<db::Value>* currentSnapshot = nullptr;

    void start();
    void collectSnapshotColumns();
    void normalize(Cursor& c);
    void passBand(Cursor& c);
    Band& bandAt(const Cursor& c);
    void takeSnapshot(Cursor& c);
    Measured measure(Band& band, const Cursor& c, bool snapshot);
    void place(const Measured& m, double y, double limit);
    double openingHeight(const Cursor& c);
    std::shared_ptr<const Page> layOut(Cursor& c, int index);
    void restore(const Cursor& c);
    int groupCount() const { return int(report.groups().size()); }
};

void Layout::Impl::start() {
    started = text::nowDays();
    // The handler runs before the pipeline and the groups are read, so its changes to them take
    // effect in this run.
    if (report.beforePrint) report.beforePrint();
    query = report.dataPipeline;
    Cursor c;
    c.groupValues.resize(size_t(groupCount()));
    if (query) {
        wasUniDirectional = query->isUniDirectional();
        if (mode == Mode::Forward) query->setUniDirectional(true);
        if (query->isOpen())
            query->first();
        else
            query->open();
        rows = !query->eof();
        // When two column names are equal apart from case, the later column wins.
        for (int i = 0; i < query->fieldCount(); ++i)
            columns.insert(query->field(i).fieldName().toUpper(), i);
        // An unknown break field fails here, before a page is laid out.
        for (const auto& g : report.groups()) {
            const auto it = columns.constFind(g->breakField.toUpper());
            if (it == columns.constEnd())
                throw db::DatabaseError(0, QStringLiteral("Field '%1' not found").arg(g->breakField));
            breakColumns.push_back(*it);
        }
        collectSnapshotColumns();
        c.recNo = query->recNo();
        // The first row's values open the groups, so the first Advance has something to compare
        // with.
        if (rows)
            for (int l = 0; l < groupCount(); ++l)
                c.groupValues[size_t(l)] = query->field(breakColumns[size_t(l)]).value();
    } else {
        // Without a pipeline the run must still pass through headers and detail; with false here,
        // passBand would go from the title straight to the summary.
        rows = true; // the detail prints once
    }
    c.step = Cursor::Step::Title;
    starts.push_back(c);
    live = c;
}

void Layout::Impl::collectSnapshotColumns() {
    // footers and the summary print after the row that closes them has gone;
    // page headers and footers may print there too
    std::vector<const Band*> bands{&report.header, &report.footer, &report.summary};
    for (const auto& g : report.groups())
        bands.push_back(&g->footer);
    for (const Band* band : bands)
        for (const auto& comp : band->components()) {
            const QString field = comp->dataFieldName();
            if (field.isEmpty()) continue;
            const auto it = columns.constFind(field.toUpper());
            // Unknown fields are passed over here; value() raises the error when such a component
            // prints. Each column is collected once, however many components use it.
            if (it != columns.constEnd() &&
                std::find(snapshotColumns.begin(), snapshotColumns.end(), *it) == snapshotColumns.end())
                snapshotColumns.push_back(*it);
        }
}

// Must run before the query moves on, while it still stands on the row being left.
void Layout::Impl::takeSnapshot(Cursor& c) {
    c.snapshot.resize(snapshotColumns.size());
    for (size_t k = 0; k < snapshotColumns.size(); ++k)
        c.snapshot[k] = query->field(snapshotColumns[k]).value();
}

// Meant for a cursor that normalize has placed on a band: Headers and Footers need a valid level,
// and other steps fall to the summary.
Band& Layout::Impl::bandAt(const Cursor& c) {
    switch (c.step) {
    case Cursor::Step::Title:
        return report.title;
    case Cursor::Step::Headers:
        return report.groups()[size_t(c.level)]->header;
    case Cursor::Step::Detail:
        return report.detail;
    case Cursor::Step::Footers:
        return report.groups()[size_t(c.level)]->footer;
    default:
        return report.summary;
    }
}

// Moves past steps that print nothing, to the next band that prints (or Done).
void Layout::Impl::normalize(Cursor& c) {
    // Each turn either returns or moves the cursor on. A cursor already on a printing band returns
    // at once without touching the query, so repeated calls do no harm.
    for (;;) {
        switch (c.step) {
        case Cursor::Step::Title:
            if (printable(report.title)) return;
            passBand(c);
            break;
        case Cursor::Step::Headers:
            if (c.level >= groupCount()) {
                c.step = Cursor::Step::Detail;
                break;
            }
            if (printable(bandAt(c))) return;
            passBand(c);
            break;
        case Cursor::Step::Detail:
            if (printable(report.detail)) return;
            passBand(c);
            break;
        case Cursor::Step::Advance: {
            // With no query the detail counts as a single row, so the run goes on to close all
            // groups.
            if (!query) {
                c.atEnd = true;
                c.breakLevel = 0;
            } else {
                // Taken anew for each row, so after the last row it still holds that row's values
                // for the closing footers and the summary.
                if (!snapshotColumns.empty()) takeSnapshot(c);
                query->next();
                c.recNo = query->recNo();
                if (query->eof()) {
                    c.atEnd = true;
                    c.breakLevel = 0;
                } else {
                    c.breakLevel = groupCount();
                    // Finds the outermost group whose value changed. From (1, 2) to (1, 3)
                    // breakLevel becomes 1 and only the inner group closes; from (1, 2) to (2, 2)
                    // it becomes 0 and both close, although the inner value is the same.
                    for (int l = 0; l < groupCount(); ++l) {
                        db::Value v = query->field(breakColumns[size_t(l)]).value();
                        if (c.breakLevel == groupCount() && !(v == c.groupValues[size_t(l)]))
                            c.breakLevel = l;
                        if (l >= c.breakLevel) c.groupValues[size_t(l)] = std::move(v);
                    }
                }
            }
            // No group changed, so the next row's detail follows directly. At the end of the rows
            // the footers are due even in a report without groups, where level starts at -1 and
            // leads to the summary.
            if (c.breakLevel == groupCount() && !c.atEnd) {
                c.step = Cursor::Step::Detail;
            } else {
                c.step = Cursor::Step::Footers;
                c.level = groupCount() - 1;
            }
            break;
        }
        case Cursor::Step::Footers:
            // Footers run from the innermost group out to breakLevel. Then either the same groups
            // open again for the new row, or the summary follows.
            if (c.level < c.breakLevel || c.level < 0) {
                if (c.atEnd) {
                    c.step = Cursor::Step::Summary;
                } else {
                    c.step = Cursor::Step::Headers;
                    c.level = c.breakLevel;
                }
                break;
            }
            if (printable(bandAt(c))) return;
            passBand(c);
            break;
        case Cursor::Step::Summary:
            if (printable(report.summary)) return;
            passBand(c);
            break;
        case Cursor::Step::Done:
            return;
        }
    }
}

// Moves past the band the cursor stands on.
void Layout::Impl::passBand(Cursor& c) {
    // Changes only the cursor, never the query. Without rows the title is followed by the summary,
    // so no group or detail band prints.
    switch (c.step) {
    case Cursor::Step::Title:
        c.step = rows ? Cursor::Step::Headers : Cursor::Step::Summary;
        c.level = 0;
        break;
    case Cursor::Step::Headers:
        ++c.level;
        break;
    case Cursor::Step::Detail:
        c.step = Cursor::Step::Advance;
        break;
    case Cursor::Step::Footers:
        --c.level;
        break;
    case Cursor::Step::Summary:
        c.step = Cursor::Step::Done;
        break;
    default:
        break;
    }
}

// Runs the handlers and prints the components into band-relative operations, without placing
// anything. A band can be measured more than once for one printing, through openingHeight or when
// it moves to the next page, and its handlers run each time.
Measured Layout::Impl::measure(Band& band, const Cursor& c, bool snapshot) {
    fromSnapshot = snapshot;
    currentSnapshot = &c.snapshot;
    Measured out;
    if (band.beforePrint) band.beforePrint();
    // Tested after the handler, which may have hidden the band; it then has no height and no
    // operations.
    if (!band.visible) return out;
    struct Item {
        const Component* comp;
        Component::Printed printed;
        double shift = 0;
    };
    std::vector<Item> items;
    for (const auto& comp : band.components()) {
        if (comp->beforePrint) comp->beforePrint();
        if (!comp->visible) continue;
        Item item{comp.get(), {}, 0};
        // A component may grow only if both it and its band allow it; otherwise its designed
        // height is the limit.
        const double maxHeight = band.dynamicHeight && comp->stretches() ? kUnlimited : comp->height;
        comp->print(*this, maxHeight, item.printed);
        items.push_back(std::move(item));
    }
    // a grown component pushes down what starts below its designed bottom
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.comp->top < b.comp->top; });
    double designBottom = 0, bottom = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        Item& b = items[i];
        // A memo at 0 designed 5 high that prints 12 high grows by 7, so a label at 6 moves to 13,
        // while one at 2 beside it stays. Shifts add up down a chain, but of several grown
        // components above only the largest push counts.
        for (size_t j = 0; j < i; ++j) {
            const Item& a = items[j];
            const double growth = a.printed.height - a.comp->height;
            if (growth > kEpsilon && a.comp->top + a.comp->height <= b.comp->top + kEpsilon)
                b.shift = std::max(b.shift, a.shift + growth);
        }
        designBottom = std::max(designBottom, b.comp->top + b.comp->height);
        bottom = std::max(bottom, b.comp->top + b.shift + b.printed.height);
    }
    out.height = band.height;
    // The designed space below the lowest component is kept: with a band height of 10, a designed
    // bottom of 8 and a real one of 15, the band becomes 17 high. It never shrinks.
    if (band.dynamicHeight) out.height += std::max(0.0, bottom - std::max(designBottom, 0.0));
    for (Item& item : items)
        for (DrawOp& op : item.printed.ops) {
            op.rect.translate(item.comp->left, item.comp->top + item.shift);
            // Moving a null clip leaves it null, so uncut texts stay unclipped.
            op.clip.translate(item.comp->left, item.comp->top + item.shift);
            out.ops.push_back(std::move(op));
        }
    return out;
}

// Moves the operations to page coordinates. One that reaches below the limit is left out whole,
// not clipped.
void Layout::Impl::place(const Measured& m, double y, double limit) {
    const double left = report.paper.margins.left();
    for (const DrawOp& op : m.ops) {
        DrawOp placed = op;
        placed.rect.translate(left, y);
        placed.clip.translate(left, y);
        // a band taller than the page is cut at the page's foot
        if (std::max(placed.rect.top(), placed.rect.bottom()) > limit + kEpsilon) continue;
        page->ops.push_back(std::move(placed));
    }
}

// The headers from the cursor's group inwards and the first detail under
// them: what a header that keeps with its first row needs below it.
double Layout::Impl::openingHeight(const Cursor& c) {
    // Measures with the current row and leaves the cursor alone; the bands are measured again when
    // they are placed.
    double height = 0;
    for (int l = c.level; l < groupCount(); ++l) {
        Band& header = report.groups()[size_t(l)]->header;
        if (printable(header)) height += measure(header, c, false).height;
    }
    if (printable(report.detail)) height += measure(report.detail, c, false).height;
    return height;
}

void Layout::Impl::restore(const Cursor& c) {
    // Moves the query only when it stands elsewhere. At the end of the rows no move is needed, as
    // what remains reads the snapshot.
    if (query && c.recNo > 0 && !c.atEnd && (query->eof() || query->recNo() != c.recNo))
        query->moveTo(c.recNo);
}

std::shared_ptr<const Page> Layout::Impl::layOut(Cursor& c, int index) {
    auto result = std::make_shared<Page>();
    page = result.get();
    // Clears the page pointer on every way out, exceptions included, so it cannot point to a page
    // that is gone.
    struct Unset {
        Page*& page;
        ~Unset() { page = nullptr; }
    } unset{page};
    page->number = index + 1;
    page->size = report.paper.size();
    const bool first = index == 0;
    const double pageBottom = page->size.height() - report.paper.margins.bottom();
    Band& footer = report.footer;
    const bool footerPrints = printable(footer) && (!first || footer.printOnFirstPage);
    // The footer's space is reserved from its designed height, before it is measured.
    const double footerTop = pageBottom - (footerPrints ? footer.height : 0);
    double y = report.paper.margins.top();

    if (printable(report.header) && (!first || report.header.printOnFirstPage)) {
        // Once the rows are exhausted there is no current row, so the page header reads the last
        // one from the snapshot.
        const Measured m = measure(report.header, c, c.atEnd);
        place(m, y, footerTop);
        y += m.height;
    }
    normalize(c);
    // a group continued from the previous page repeats its header when asked to
    if (!first && c.step != Cursor::Step::Done && c.step != Cursor::Step::Summary &&
        c.step != Cursor::Step::Footers) {
        // Only groups already open repeat: if the page starts with the header of level 1, just
        // level 0 does; if it starts with a detail, all levels may. Pages that start with a footer
        // are excluded because the query already stands on the next row.
        const int open = c.step == Cursor::Step::Headers ? c.level : groupCount();
        for (int l = 0; l < open; ++l) {
            Group& g = *report.groups()[size_t(l)];
            if (!g.reprintHeaderOnNewPage || !printable(g.header)) continue;
            const Measured m = measure(g.header, c, false);
            place(m, y, footerTop);
            y += m.height;
        }
    }
    // True once a band from the cursor has been placed. The first one is placed whatever its
    // height; otherwise a band taller than the page would start new pages without end.
    bool body = false;
    for (;;) {
        normalize(c);
        if (c.step == Cursor::Step::Done) break;
        Band& band = bandAt(c);
        if (body && c.step == Cursor::Step::Headers && report.groups()[size_t(c.level)]->newPage) break;
        const bool snapshot = c.step == Cursor::Step::Footers || c.step == Cursor::Step::Summary;
        if (body && c.step == Cursor::Step::Headers &&
            report.groups()[size_t(c.level)]->keepHeaderWithFirstRow &&
            y + openingHeight(c) > footerTop + kEpsilon)
            break;
        Measured m = measure(band, c, snapshot);
        // Leaving before passBand keeps the cursor on this band, so the next page starts with it.
        if (body && y + m.height > footerTop + kEpsilon) break;
        place(m, y, footerTop);
        // Each header printed from the cursor gives an outline entry made of its texts. Repeated
        // headers were placed above and give none.
        if (c.step == Cursor::Step::Headers && !m.ops.empty()) {
            QStringList texts;
            for (const DrawOp& op : m.ops)
                if (op.kind == DrawOp::Kind::Text) texts << op.text;
            page->outline.push_back({c.level, texts.join(QLatin1Char(' ')), y});
        }
        y += m.height;
        body = true;
        passBand(c);
    }
    if (footerPrints) {
        const Measured m = measure(footer, c, c.atEnd);
        place(m, footerTop, pageBottom);
    }
    // A report in which nothing prints still ends here on its first page, so the total is at least
    // 1.
    if (c.step == Cursor::Step::Done) {
        done = true;
        total = index + 1;
    }
    return result;
}

Layout::Layout(Report& report, Mode mode)
    : impl_(std::make_unique<Impl>(report, mode)) {
    // Runs the report's beforePrint and opens or rewinds the query. If this throws, impl_ is
    // destroyed and its destructor resets the query's direction.
    impl_->start();
}

Layout::~Layout() = default;

std::shared_ptr<const Page> Layout::page(int index) {
    Impl& m = *impl_;
    if (index < 0 || (m.done && index >= m.total)) return nullptr;
    // Looked up before the mode checks, so a forward run can still return its last few pages, even
    // after a failure.
    for (const auto& [i, p] : m.cache)
        if (i == index) return p;
    auto remember = [&m](int i, std::shared_ptr<const Page> p) {
        m.cache.emplace_back(i, p);
        if (m.cache.size() > kCachedPages) m.cache.pop_front();
        return p;
    };
    if (m.broken) throw std::logic_error("a forward report run that failed cannot go on");
    if (index < m.liveIndex) {
        if (m.mode == Mode::Forward)
            throw std::logic_error("report pages of a forward run are laid out in order");
        // A copy, so the stored start stays valid for the next request.
        Cursor c = m.starts[size_t(index)];
        m.restore(c);
        return remember(index, m.layOut(c, index));
    }
    std::shared_ptr<const Page> p;
    // Laying out an earlier page again may have moved the query away from the live row.
    if (m.mode == Mode::Random) m.restore(m.live);
    // Pages in between are laid out too, because the start of a page is known only from the end of
    // the one before.
    while (m.liveIndex <= index && !m.done) {
        // A page laid out from a copy of the cursor: when an event handler
        // throws halfway, the run still stands at the page's start and the
        // page can be asked for again. A forward query cannot go back.
        Cursor c = m.live;
        try {
            p = m.layOut(c, m.liveIndex);
        } catch (...) {
            if (m.mode == Mode::Forward) m.broken = true;
            throw;
        }
        m.live = std::move(c);
        ++m.liveIndex;
        // The observer gets pages in order as the run first reaches them, not when they are laid
        // out again.
        if (m.observer) m.observer(*p);
        remember(m.liveIndex - 1, p);
        if (!m.done && m.mode == Mode::Random) m.starts.push_back(m.live);
    }
    // Null when the report ended first: asking a three-page report for index 7 stops with
    // liveIndex at 3.
    return m.liveIndex - 1 == index ? p : nullptr;
}

void Layout::setPageObserver(std::function<void(const Page&)> observer) {
    impl_->observer = std::move(observer);
}

int Layout::knownPageCount() const {
    return impl_->done ? impl_->total : impl_->liveIndex;
}

bool Layout::complete() const {
    return impl_->done;
}

// Lays out all remaining pages to learn the total. In a forward run only those still in the cache
// can be fetched afterwards.
int Layout::pageCount() {
    while (!impl_->done)
        page(impl_->liveIndex);
    return impl_->total;
}

} // namespace report
