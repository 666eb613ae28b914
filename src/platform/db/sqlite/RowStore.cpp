// Rows packed as the header describes; texts and blobs are read here.
#include "sqlite/RowStore.h"

#include "sqlite/DateTime.h"
#include "sqlite/Errors.h"

#include <algorithm>
#include <mutex>
#include <sqlite3.h>

namespace db::sqlite {

namespace {
template <typename T> void put(unsigned char* p, T v) {
    std::memcpy(p, &v, sizeof(T));
}

// Blocks double from 4 KiB to 1 MiB: a one-row lookup stays small, a long
// result allocates rarely.
constexpr std::size_t firstBlock = 4096;
constexpr std::size_t fullBlock = 1 << 20;

// Full blocks of results already closed, for the next long result to fill:
// a query reopened over many rows then writes to memory already mapped
// instead of faulting in fresh pages. A few of them are kept, for the whole
// process; never freed, as queries may close during static destruction.
class SpareBlocks {
public:
    static SpareBlocks& instance() {
        static auto* spare = new SpareBlocks;
        return *spare;
    }
    std::unique_ptr<unsigned char[]> take() {
        const std::lock_guard lock(mutex_);
        if (blocks_.empty()) return nullptr;
        auto b = std::move(blocks_.back());
        blocks_.pop_back();
        return b;
    }
    void give(std::unique_ptr<unsigned char[]> b) {
        const std::lock_guard lock(mutex_);
        if (blocks_.size() < limit) blocks_.push_back(std::move(b));
    }

private:
    static constexpr std::size_t limit = 8;
    std::mutex mutex_;
    std::vector<std::unique_ptr<unsigned char[]>> blocks_;
};
} // namespace

void RowStore::append(sqlite3_stmt* stmt, int columns) {
    // The connection is used by one thread at a time (it is opened without a
    // mutex), so each cell is taken once as a value and read through it.
    // Sizes first, so the row grows the buffer once.
    pending_.resize(std::size_t(columns));
    std::size_t need = cellSize * std::size_t(columns);
    for (int c = 0; c < columns; ++c) {
        sqlite3_value* v = sqlite3_column_value(stmt, c);
        const int type = sqlite3_value_type(v);
        pending_[std::size_t(c)] = {v, type};
        if (type == SQLITE_TEXT) {
            // the text in UTF-8 before its length is asked
            if (!sqlite3_value_text(v)) throw errorFrom(sqlite3_db_handle(stmt), SQLITE_NOMEM);
            need += std::size_t(sqlite3_value_bytes(v));
        } else if (type == SQLITE_BLOB) {
            need += std::size_t(sqlite3_value_bytes(v));
        }
    }
    unsigned char* const row = reserve(need);
    unsigned char* p = row;
    unsigned char* bytes = row + cellSize * std::size_t(columns);
    for (const Pending& cell : pending_) {
        switch (cell.type) {
        case SQLITE_INTEGER:
            *p = Int;
            put(p + 1, std::int64_t(sqlite3_value_int64(cell.value)));
            break;
        case SQLITE_FLOAT:
            *p = Real;
            put(p + 1, sqlite3_value_double(cell.value));
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const bool text = cell.type == SQLITE_TEXT;
            const void* src = text ? static_cast<const void*>(sqlite3_value_text(cell.value))
                                   : sqlite3_value_blob(cell.value);
            const auto n = std::uint32_t(sqlite3_value_bytes(cell.value));
            *p = text ? Text : Blob;
            put(p + 1, n);
            put(p + 5, std::uint32_t(bytes - row));
            if (n) std::memcpy(bytes, src, n);
            bytes += n;
            break;
        }
        default:
            *p = Null;
            break;
        }
        p += cellSize;
    }
}

void RowStore::append(const Cell* cells, int columns) {
    static_assert(int(Cell::Int) == int(Int) && int(Cell::Real) == int(Real) &&
                  int(Cell::Text) == int(Text) && int(Cell::Blob) == int(Blob) &&
                  int(Cell::Null) == int(Null));
    std::size_t need = cellSize * std::size_t(columns);
    for (int c = 0; c < columns; ++c)
        if (cells[c].kind == Cell::Text || cells[c].kind == Cell::Blob) need += cells[c].size;
    unsigned char* const row = reserve(need);
    unsigned char* p = row;
    unsigned char* bytes = row + cellSize * std::size_t(columns);
    for (int c = 0; c < columns; ++c, p += cellSize) {
        const Cell& cell = cells[c];
        *p = cell.kind;
        switch (cell.kind) {
        case Cell::Int:
            put(p + 1, cell.integer);
            break;
        case Cell::Real:
            put(p + 1, cell.real);
            break;
        case Cell::Text:
        case Cell::Blob:
            put(p + 1, cell.size);
            put(p + 5, std::uint32_t(bytes - row));
            if (cell.size) std::memcpy(bytes, cell.bytes, cell.size);
            bytes += cell.size;
            break;
        case Cell::Null:
            break;
        }
    }
}

unsigned char* RowStore::reserve(std::size_t bytes) {
    // A row never spans two blocks.
    if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < bytes) {
        const std::size_t next =
            blocks_.empty() ? firstBlock : std::min(blocks_.back().capacity * 2, fullBlock);
        Block b;
        b.capacity = std::max(next, bytes);
        if (b.capacity == fullBlock) b.data = SpareBlocks::instance().take();
        if (!b.data) b.data = std::make_unique_for_overwrite<unsigned char[]>(b.capacity);
        blocks_.push_back(std::move(b));
    }
    Block& b = blocks_.back();
    unsigned char* p = b.data.get() + b.used;
    starts_.push_back(p);
    b.used += bytes;
    return p;
}

Value RowStore::bytesCell(const unsigned char* start, const unsigned char* p, FieldType type) {
    const auto n = get<std::uint32_t>(p + 1);
    const auto* bytes = reinterpret_cast<const char*>(start + get<std::uint32_t>(p + 5));
    if (*p == Blob) return Value::blob(QByteArray(bytes, qsizetype(n)));
    const QString s = QString::fromUtf8(bytes, qsizetype(n));
    if (type == FieldType::DateTime) {
        if (auto days = parseDateTime(s)) return Value::dateTime(*days);
    }
    return Value::text(s);
}

void RowStore::keepLast() {
    if (starts_.size() <= 1) return;
    // the last row is the last thing appended: the tail of the last block
    const std::size_t from = blocks_.size() - 1;
    const std::size_t offset = std::size_t(starts_.back() - blocks_[from].data.get());
    const std::size_t size = blocks_[from].used - offset;
    std::size_t source = from;
    if (blocks_[0].capacity < size) {
        std::swap(blocks_[0], blocks_[from]);
        source = 0;
    }
    std::memmove(blocks_[0].data.get(), blocks_[source].data.get() + offset, size);
    blocks_[0].used = size;
    dropBlocks(1);
    base_ += int(starts_.size()) - 1;
    starts_.assign(1, blocks_[0].data.get());
}

void RowStore::dropBlocks(std::size_t from) {
    for (std::size_t i = from; i < blocks_.size(); ++i)
        if (blocks_[i].capacity == fullBlock) SpareBlocks::instance().give(std::move(blocks_[i].data));
    blocks_.resize(std::min(from, blocks_.size()));
}

void RowStore::clear() {
    dropBlocks(0);
    std::vector<Block>().swap(blocks_);
    std::vector<unsigned char*>().swap(starts_);
    base_ = 0;
}

} // namespace db::sqlite
