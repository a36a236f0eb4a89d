#pragma once
// Editing the code tables (payment types, airfields, qualification types…):
// the pages of the editor, the writes with their transaction modes, and the
// editable rows of one code table as the editor's grid shows them. No widget
// here: the window only shows a CodeListTable and forwards the user's acts.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "core/db/db.h"

namespace velmora {

struct CodeListPage {
    QString item;   // the radio item
    QString table;  // the code table
    QString help;   // its line in the help window
};

// The sixteen pages in the editor's order.
const QList<CodeListPage> &code_list_pages();
// Each item followed by its help line, in page order (32 lines).
QStringList code_list_help_lines();

// Every code table has three columns in this order: a key the user never
// sees, the number the lookups refer to, and the label.
inline constexpr int kCodeKeyColumn = 0;
inline constexpr int kCodeIdColumn = 1;
inline constexpr int kCodeTextColumn = 2;
QString code_list_column_name(int column);  // "kluc", "id", "text_"

struct CodeRow {
    QVariant key;  // null for a row not stored yet
    QVariant id;   // null while not entered
    QString text;
    bool operator==(const CodeRow &o) const { return key == o.key && id == o.id && text == o.text; }
};

// Why a row cannot be stored, in the words the editor shows, or "" when it
// can: every code row needs its number, since the lookups find it by that.
QString code_row_problem(const CodeRow &row);

enum class CodeListMode {
    // Opened from an entry dialog: every change belongs to one transaction,
    // committed when the user confirms and rolled back otherwise.
    InTransaction,
    // Opened from the menu: each posted change is stored at once.
    Immediate,
};

// The writes of one editing run. Each post runs under a savepoint, so a
// refused row (a duplicate number, say) leaves the editing transaction
// usable on PostgreSQL too, which aborts a transaction after any error.
class CodeListStore {
public:
    // InTransaction begins the transaction here; it may raise (a lock).
    CodeListStore(const Db &db, CodeListMode mode);
    // Rolls back what finish() did not commit.
    ~CodeListStore();
    CodeListStore(const CodeListStore &) = delete;
    CodeListStore &operator=(const CodeListStore &) = delete;

    CodeListMode mode() const { return mode_; }
    const Db &db() const { return db_; }
    QList<CodeRow> load(int page) const;  // in key order
    // Inserts a row without a key, updates one with a key; returns the key.
    // A row with a problem (code_row_problem) is refused before any write.
    QVariant post(int page, const CodeRow &row);
    void remove(int page, const QVariant &key);
    // Commits when confirmed, else rolls back (InTransaction); Immediate has
    // nothing left to do. A failed commit raises after rolling back.
    void finish(bool confirmed);

private:
    Db db_;
    CodeListMode mode_;
    std::optional<Transaction> tx_;
};

// The open code table of the editor: its rows as shown, at most one row in
// edit or insert state, and the order chosen by a click on a column title
// (kept in memory, so sorting never drops the pending edit).
class CodeListTable {
public:
    enum State { Inactive, Browse, Edit, Insert };

    explicit CodeListTable(CodeListStore &store) : store_(store) {}

    // Loads the page's rows (in its chosen order, else key order). A pending
    // edit must have been posted or cancelled first.
    void open(int page);
    void close();  // drops a pending edit: settle it first
    bool isOpen() const { return state_ != Inactive; }
    int page() const { return page_; }

    int rowCount() const { return int(rows_.size()); }
    const CodeRow &row(int r) const { return rows_.at(r); }
    // Stored rows; a row being inserted does not count yet.
    int recordCount() const { return rowCount() - (state_ == Insert ? 1 : 0); }

    State state() const { return state_; }
    bool hasPending() const { return state_ == Edit || state_ == Insert; }
    int pendingRow() const { return hasPending() ? pending_ : -1; }

    // Puts a value into a row: the row enters edit state, after a pending
    // edit of another row was posted (that post may raise). The number
    // column takes a whole number or the empty text (no number).
    void setField(int r, int column, const QVariant &value);
    // A new row at position r (the end when r is out of range); returns
    // where it stands.
    int insert(int r);
    // Stores the pending row. On failure it raises and the row stays in its
    // state with the values entered, so the user can correct them.
    void post();
    void cancel();
    // Deletes a stored row (a row being inserted is only dropped).
    void remove(int r);
    // Client-side order by one column; the same column again keeps it.
    void sortBy(int column);
    int sortColumn() const { return sortColumns_.value(page_, -1); }

private:
    void applySort();

    CodeListStore &store_;
    QList<CodeRow> rows_;
    State state_ = Inactive;
    int page_ = -1;
    int pending_ = -1;
    CodeRow original_;  // the pending row as stored, for cancel
    QHash<int, int> sortColumns_;
};

}  // namespace velmora
