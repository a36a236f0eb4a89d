/*
 * Backs the code-table editor: the fixed list of pages, the writes of one editing run, and the
 * in-memory rows of the open table. CodeListStore sends every post and delete through
 * in_savepoint. That wraps the write in a SAVEPOINT inside a Transaction, which joins the store's
 * own transaction when one runs, so a refused write undoes only itself. CodeListTable holds the
 * rows with at most one pending row, whose index is pending_ and whose state is Edit or Insert.
 * setField, insert and remove post a pending row elsewhere before touching another. post hands the
 * row to the store and keeps the key it returns.
 */
#include "core/db/code_list.h"

#include <QCollator>
#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>

namespace velmora {

const QList<CodeListPage> &code_list_pages()
{
    // Built once on first use; a page number is its position in this list, and page_of checks it
    // against this list's size.
    static const QList<CodeListPage> pages = {
        {QStringLiteral("Typ platby "), QStringLiteral("typ_platby"), QStringLiteral("  napríklad vklad na konto")},
        {QStringLiteral("Spôsob platby "), QStringLiteral("sposob_platby"), QStringLiteral("  napríklad hotovosť")},
        {QStringLiteral("Typ ceny"), QStringLiteral("typ_ceny"), QStringLiteral("  napríklad komerčná, aeroklubová...")},
        {QStringLiteral("Typ členstva"), QStringLiteral("typ_clenstva"), QStringLiteral("  napríklad riadny, hosťujúci")},
        {QStringLiteral("Typ letu"), QStringLiteral("typ_letu"), QStringLiteral("  napríklad navigačný, výcvikový")},
        {QStringLiteral("Typ štartu"), QStringLiteral("typ_startu"), QStringLiteral("  napríklad aerovlek, naviják")},
        {QStringLiteral("Typ lietadla"), QStringLiteral("typ_lietadla"), QStringLiteral("  napríklad Zlín Z-43")},
        {QStringLiteral("Typ úlohy"), QStringLiteral("typ_ulohy"), QStringLiteral("  napríklad priestor, okruh")},
        {QStringLiteral("Typ druhu letu"), QStringLiteral("typ_druhu_letu"), QStringLiteral("  napríklad v sóle, vo dvojici")},
        {QStringLiteral("Typ vlastníctva"), QStringLiteral("typ_vlastnictva"), QStringLiteral("  napríklad SNA, súkromné")},
        {QStringLiteral("Typ PHM"), QStringLiteral("typ_PHM"), QStringLiteral("  napríklad Avgas 100 LL, EN 228 Super")},
        {QStringLiteral("Letiská"), QStringLiteral("letisko"), QStringLiteral("  napríklad LZIB, LZOC")},
        {QStringLiteral("Typ údaju pilota"), QStringLiteral("typ_kvalifikacie"), QStringLiteral("  napríklad PPL(a), SEPL")},
        {QStringLiteral("Typ čísla k lietadlu"), QStringLiteral("typ_cisla"), QStringLiteral("  napríklad číslo ARC, motora, poistky")},
        {QStringLiteral("Typ dátumu k lietadlu"), QStringLiteral("typ_datumu"), QStringLiteral("  napríklad platnosť ARC, RDS, OLS do")},
        {QStringLiteral("Typ prehliadky"), QStringLiteral("typ_prehliadky"), QStringLiteral("  napríklad 50 hodinová, 100 hodinová")},
    };
    return pages;
}

QStringList code_list_help_lines()
{
    QStringList lines;
    for (const CodeListPage &p : code_list_pages()) lines << p.item << p.help;
    return lines;
}

QString code_list_column_name(int column)
{
    switch (column) {
        case kCodeKeyColumn:
            return QStringLiteral("kluc");
        case kCodeIdColumn:
            return QStringLiteral("id");
        case kCodeTextColumn:
            return QStringLiteral("text_");
        default:
            return QString();
    }
}

QString code_row_problem(const CodeRow &row)
{
    // Only the number is required; an empty label is stored as null by text_or_null in post.
    if (row.id.isNull()) return QStringLiteral("Pole „Por. číslo“ musí mať hodnotu.");
    return QString();
}

namespace {

const CodeListPage &page_of(int page)
{
    const auto &pages = code_list_pages();
    // Checked before any table name is put into SQL text, which only ever comes from the fixed
    // page list.
    if (page < 0 || page >= pages.size()) throw DbError(QStringLiteral("edit_code_list"), QStringLiteral("Neznámy číselník: %1").arg(page));
    return pages[page];
}

// Runs one write under a savepoint of the running transaction (or of its own
// transaction when none runs): a failure undoes only this write.
void savepoint_write(const Db &db, const std::function<void()> &write)
{
    // Joins a running transaction (only its depth changes) or begins one with BEGIN; on a throw
    // its destructor rolls back only a transaction it began itself.
    Transaction tx(db);
    db.exec(QStringLiteral("SAVEPOINT code_list_post"));
    try {
        write();
    } catch (...) {
        try {
            // Releasing after the rollback leaves no savepoint of this name behind for the next
            // post.
            db.exec(QStringLiteral("ROLLBACK TO SAVEPOINT code_list_post"));
            db.exec(QStringLiteral("RELEASE SAVEPOINT code_list_post"));
        } catch (...) {
            // the write's own error is the one to show
        }
        throw;
    }
    db.exec(QStringLiteral("RELEASE SAVEPOINT code_list_post"));
    // For a joined transaction this only lowers the depth; the outer transaction still decides.
    tx.commit();
}

// The editor shows a failed write's text to the user as it is, so a lost
// connection's carries the data layer's Slovak words, not the driver's.
void in_savepoint(const Db &db, const std::function<void()> &write)
{
    try {
        savepoint_write(db, write);
    } catch (const DbError &e) {
        // Lock, deadlock and refusal errors pass through unchanged, so the editor shows the
        // driver's text for them.
        if (!e.isConnectionLost()) throw;
        // The operation is kept, and only the connection-lost flag is set.
        throw DbError(e.operation(), QString::fromUtf8(kNotStoredText), false, false, true);
    }
}

}  // namespace

CodeListStore::CodeListStore(const Db &db, CodeListMode mode) : db_(db), mode_(mode)
{
    // Held for the store's lifetime, so every later savepoint_write joins it. Immediate leaves tx_
    // empty, and each write commits its own transaction.
    if (mode_ == CodeListMode::InTransaction) tx_.emplace(db_);
}

CodeListStore::~CodeListStore() = default;

QList<CodeRow> CodeListStore::load(int page) const
{
    const QString table = page_of(page).table;
    // Key order; the table's remembered sort is applied afterwards by CodeListTable::applySort.
    QSqlQuery q = db_.exec(QStringLiteral("SELECT kluc, id, text_ FROM %1 ORDER BY kluc").arg(table));
    QList<CodeRow> rows;
    while (q.next()) rows.append({q.value(0), q.value(1), q.value(2).toString()});
    return rows;
}

QVariant CodeListStore::post(int page, const CodeRow &row)
{
    const QString table = page_of(page).table;
    if (const QString problem = code_row_problem(row); !problem.isEmpty()) throw DbError(table, problem);
    // A copy, so the lambda can set the new key. A throw leaves the caller's row untouched.
    QVariant key = row.key;
    in_savepoint(db_, [&] {
        const QList<Field> fields = {{QStringLiteral("id"), row.id}, {QStringLiteral("text_"), text_or_null(row.text)}};
        // No key means insert, returning the new kluc. Otherwise an update whose count other than
        // 1 means the row is gone; the throw rolls the savepoint back.
        if (key.isNull())
            key = db_.insert(table, fields, QStringLiteral("kluc"));
        else if (db_.update(table, fields, QStringLiteral("kluc = ?"), {key}) != 1)
            throw DbError(table, QStringLiteral("Záznam medzičasom zmazal iný používateľ."));
    });
    return key;
}

void CodeListStore::remove(int page, const QVariant &key)
{
    const QString table = page_of(page).table;
    // A key that matches no row deletes nothing and raises nothing.
    in_savepoint(db_, [&] { db_.exec(QStringLiteral("DELETE FROM %1 WHERE kluc = ?").arg(table), {key}); });
}

void CodeListStore::finish(bool confirmed)
{
    if (!tx_) return;
    // Unconfirmed, reset destroys the Transaction, which rolls back; a second finish returns at
    // the first check.
    if (confirmed) tx_->commit();
    tx_.reset();
}

void CodeListTable::open(int page)
{
    page_of(page);
    // rows_ is replaced only after a successful load, so a failing load keeps the shown rows and
    // state.
    QList<CodeRow> rows = store_.load(page);
    rows_ = std::move(rows);
    page_ = page;
    state_ = Browse;
    pending_ = -1;
    applySort();
}

void CodeListTable::close()
{
    rows_.clear();
    state_ = Inactive;
    pending_ = -1;
}

void CodeListTable::setField(int r, int column, const QVariant &value)
{
    // Calls on a closed table or an out-of-range row are ignored.
    if (!isOpen() || r < 0 || r >= rowCount()) return;
    QVariant id;
    if (column == kCodeIdColumn) {
        const QString text = value.toString().trimmed();
        if (!text.isEmpty()) {
            bool ok = false;
            // The text is trimmed first: "12 " gives 12, while "1,5" raises before the row changes
            // state.
            const qint64 n = text.toLongLong(&ok);
            if (!ok) throw DbError(QStringLiteral("Por. číslo"), QStringLiteral("'%1' nie je platné celé číslo.").arg(value.toString()));
            id = n;
        }
    } else if (column != kCodeTextColumn) {
        return;  // the key is the database's
    }
    // If posting the other row raises, row r is not touched.
    if (hasPending() && pending_ != r) post();
    // original_ is taken only on entering Edit, so repeated edits still cancel back to the stored
    // values. An Insert row stays in Insert state.
    if (!hasPending()) {
        state_ = Edit;
        pending_ = r;
        original_ = rows_[r];
    }
    if (column == kCodeIdColumn)
        rows_[r].id = id;
    else
        rows_[r].text = value.toString();
}

int CodeListTable::insert(int r)
{
    if (!isOpen()) return -1;
    if (hasPending()) post();
    // Clamped to the end: with 5 rows, both 9 and -1 give 5.
    if (r < 0 || r > rowCount()) r = rowCount();
    // A null key makes the store insert this row.
    rows_.insert(r, CodeRow{QVariant(), QVariant(), QString()});
    state_ = Insert;
    pending_ = r;
    original_ = CodeRow{};
    return r;
}

void CodeListTable::post()
{
    if (!hasPending()) return;
    CodeRow &row = rows_[pending_];
    // For an update this is the same key; for an insert it is the new one.
    row.key = store_.post(page_, row);
    state_ = Browse;
    pending_ = -1;
}

void CodeListTable::cancel()
{
    if (state_ == Insert)
        rows_.removeAt(pending_);
    else if (state_ == Edit)
        rows_[pending_] = original_;
    // With nothing pending, the state (Browse or Inactive) is left as it was.
    if (hasPending()) state_ = Browse;
    pending_ = -1;
}

void CodeListTable::remove(int r)
{
    if (!isOpen() || r < 0 || r >= rowCount()) return;
    // The pending row is cancelled first. An Insert row has no stored record, so it is only
    // dropped; an Edit row is restored, then deleted by its key.
    if (hasPending() && pending_ == r) {
        const bool stored = state_ == Edit;
        cancel();
        if (!stored) return;
    } else if (hasPending()) {
        post();
    }
    // Deleted from the store before the list, so a failed delete keeps the row shown.
    store_.remove(page_, rows_[r].key);
    rows_.removeAt(r);
}

void CodeListTable::sortBy(int column)
{
    if (!isOpen() || column < kCodeKeyColumn || column > kCodeTextColumn) return;
    // Remembered per page, so open() reapplies it when the page is shown again.
    sortColumns_[page_] = column;
    applySort();
}

void CodeListTable::applySort()
{
    const int column = sortColumn();
    if (column < 0) return;
    // Sorting indices lets the pending row's new position be found at the copy below.
    QList<int> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    QCollator collator{QLocale()};
    // Nulls sort first. Numbers compare as integers: ids 5, null, 2 order as null, 2, 5, and 10
    // comes after 9.
    const auto number = [](const QVariant &v) { return v.isNull() ? std::numeric_limits<qint64>::min() : int_of(v); };
    // A stable sort keeps rows with equal values in their previous order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const CodeRow &x = rows_[a], &y = rows_[b];
        // Labels compare by the default locale's collation rather than by code point.
        if (column == kCodeTextColumn) return collator.compare(x.text, y.text) < 0;
        return column == kCodeIdColumn ? number(x.id) < number(y.id) : number(x.key) < number(y.key);
    });
    QList<CodeRow> sorted;
    const int wasPending = pendingRow();
    for (int i = 0; i < order.size(); ++i) {
        sorted.append(rows_[order[i]]);
        // the pending row keeps its state wherever it lands
        if (order[i] == wasPending) pending_ = i;
    }
    rows_ = std::move(sorted);
}

}  // namespace velmora
