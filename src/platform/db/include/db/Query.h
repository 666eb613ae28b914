// A query on a Database: its statement is a list of lines, its parameters are
// named (":empresa", ":1"; the same name twice is one value), and an open
// query is a cursor over its rows, fetched lazily as the cursor moves.
#pragma once

#include "db/Database.h"
#include "db/Value.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace db {

// The statement lines. Every change closes the owning query, as rewriting a
// statement does.
class SqlLines {
public:
    int size() const { return lines_.size(); }
    bool isEmpty() const { return lines_.isEmpty(); }
    const QString& operator[](int i) const { return lines_[i]; }
    const QStringList& lines() const { return lines_; }
    int indexOf(const QString& line) const { return lines_.indexOf(line); }
    QString text() const; // lines joined, each ended by a line break

    void clear();
    void add(const QString& line);
    void insert(int index, const QString& line);
    void set(int index, const QString& line);
    void removeAt(int index);
    void setText(const QString& text); // split at line breaks
    void setLines(const QStringList& lines);

private:
    friend class Query;
    void changed();
    QStringList lines_;
    std::function<void()> onChange_;
};

class Param {
public:
    QString name() const { return name_; }
    void setAsFloat(double v) { setValue(Value::fromDouble(v)); }
    void setAsInteger(std::int64_t v) { setValue(Value::integer(v)); }
    void setAsString(const QString& v) { setValue(Value::text(v)); }
    void setAsDateTime(double days) { setValue(Value::dateTime(days)); }
    void setValue(const Value& v) {
        value_ = v;
        bound_ = true;
    }
    void clear() { setValue(Value()); } // bound to null
    const Value& value() const { return value_; }
    // A parameter never given a value fails the statement (ORA-01008).
    bool isBound() const { return bound_; }

private:
    friend class Query;
    QString name_;
    Value value_;
    bool bound_ = false;
};

class Query;

class Field {
public:
    // The name as the result gives it: unquoted names in capitals, quoted
    // aliases exactly as written.
    QString fieldName() const { return name_; }
    FieldType dataType() const { return type_; }
    int index() const { return index_; }

    Value value() const; // of the current row, local edits included
    bool isNull() const { return value().isNull(); }
    QString asString() const { return value().asString(); }
    // as value().asFloat() and so on, without making the Value for a number
    double asFloat() const;
    std::int64_t asInteger() const;
    double asDateTime() const;

    // A local edit of the current row: kept by the query, never sent to the
    // database (the multi-select search ticks rows this way).
    void setLocalValue(const Value& v);

private:
    friend class Query;
    Query* query_ = nullptr;
    QString name_;
    FieldType type_ = FieldType::Unknown;
    int index_ = 0;
};

class Query {
public:
    // Runs on the database named databaseName ("Data_Base" for every query of
    // the module), looked up when the query runs.
    explicit Query(const QString& databaseName = QStringLiteral("Data_Base"));
    explicit Query(Database& database);
    ~Query();

    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    QString databaseName() const;
    void setDatabaseName(const QString& name); // closes

    SqlLines& sql() { return sql_; }
    const SqlLines& sql() const { return sql_; }

    // Parameters as the statement names them, in order of first appearance.
    std::vector<Param>& params();
    Param& paramByName(const QString& name); // without regard to case; ORA-01008-like error when absent
    Param* findParam(const QString& name);

    void open();
    void close();
    void execSQL();
    bool isOpen() const;
    int rowsAffected() const;

    // Forward only: next() keeps no row behind the current one, so reading a
    // long result costs the memory of one row. Going back runs the statement
    // again.
    void setUniDirectional(bool on);
    bool isUniDirectional() const;

    void first();
    void next();
    void prior();
    void last();
    bool eof() const;
    bool bof() const;
    int recNo() const; // 1-based; 0 when empty
    void moveTo(int recNo);
    int recordCount(); // fetches the remaining rows (and keeps them)
    bool isEmpty() const;

    int fieldCount() const;
    Field& field(int index);
    Field& fieldByName(const QString& name); // error naming the field when absent
    Field* findField(const QString& name);

    // Sugar for the common "fieldByName(x).asString()".
    Field& operator[](const QString& name) { return fieldByName(name); }

    // Row access that leaves the cursor where it is, for views over the
    // query. Rows count from 0 and must have been fetched already.
    int fetchedRowCount() const;
    bool canFetchMore() const;                // the result has rows not fetched yet
    int fetchMore(int rows);                  // fetches up to rows more; returns how many came
    Value valueAt(int row, int column) const; // local edits included
    void setLocalValueAt(int row, int column, const Value& v);

    // Observers of the query's state (a view that follows the cursor).
    enum class Event { Opened, Closed, Scrolled, Fetched, LocalEdit, Destroyed };
    using Observer = std::function<void(Event)>;
    int addObserver(Observer observer); // returns an id for removeObserver
    void removeObserver(int id);

private:
    void notify(Event event);
    friend class Field;
    friend class Database;
    void setLocal(int column, const Value& v);
    void databaseDestroyed(Database* database);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    SqlLines sql_;
};

} // namespace db
