#pragma once
// The code-list editor Td_ciselniky ("Číselníky"): a radio group chooses the
// code table, a grid with a navigator edits its rows in place. The rows, their
// edit state and the writes live in CodeListTable and CodeListStore; the
// window only shows them and forwards the user's acts.
#include <QAbstractTableModel>
#include <QDialog>

#include "core/db/code_list.h"
#include "core/kit/navigator.h"

class QButtonGroup;
class QLabel;
class QTableView;
class QTimer;
class QToolButton;
class QAction;

namespace velmora {

class CodeListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CodeListModel(CodeListTable &table, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Titles set by the grid layout (velmora.ini) or the column dialog.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role = Qt::EditRole) override;

    void reload();
    void rowChanged(int row);

signals:
    // A value the table refused, or a post that failed.
    void failed(const QString &message);

private:
    CodeListTable &table_;
    QHash<int, QString> titles_;
};

class Td_ciselniky : public QDialog {
    Q_OBJECT
public:
    Td_ciselniky(CodeListStore &store, QWidget *parent = nullptr);
    ~Td_ciselniky() override;

    // Chooses the page: a pending edit of the page shown is settled first
    // (posted or dropped, as the user answers); false when it stays.
    bool selectPage(int page);
    int page() const { return table_.page(); }
    // Closing asks about a pending edit first; a refused save keeps the
    // window open with the row as entered.
    void done(int result) override;
    // The window's closing steps: layout saved, the table closed, the help
    // window released.
    void closeEditing();

    CodeListTable &table() { return table_; }
    CodeListModel *model() const { return model_; }
    QTableView *grid() const { return grid_; }
    // Navigator actions by their hint ("Vložiť záznam", "Zapísať záznam"…).
    QAction *navigatorAction(const QString &hint) const;
    QString recordCountText() const;

private:
    void bindPage();
    void onCurrentRowChanged(const QModelIndex &current, const QModelIndex &previous);
    void moveTo(int row);
    void insertRow();
    void deleteRow();
    void postRow();
    void cancelRow();
    void showRows(int row);
    bool settlePending();
    void showError(const QString &message);
    // A refusal of the database (a posting error such as a duplicate
    // number) is shown in the default error box, the row staying as entered;
    // any other failure goes through the slot guard.
    void showingRefusals(const std::function<void()> &body);
    void updateCount();

    CodeListTable table_;
    CodeListModel *model_ = nullptr;
    QTableView *grid_ = nullptr;
    QButtonGroup *pages_ = nullptr;
    QLabel *count_ = nullptr;
    QToolButton *fontButton_ = nullptr;
    QTimer *timer_ = nullptr;
    Navigator *navigator_ = nullptr;
    bool restoring_ = false;
    bool closed_ = false;
};

// The open editor (the program-wide variable), or nullptr.
Td_ciselniky *d_ciselniky();

// From an entry dialog's edit button next to a code-list combo box: the whole
// editing runs in one transaction of the club database, committed on
// "Potvrdiť" and rolled back otherwise. An error that ends the editing rolls
// back and opens the error report. True when the changes were committed.
bool edit_code_list(int page, QWidget *parent = nullptr);
bool edit_code_list(const Db &db, int page, QWidget *parent = nullptr);

// The menu item "Číselníky" and the side-panel button: page 0, every posted
// change stored at once.
void open_code_lists(QWidget *parent = nullptr);
void open_code_lists(const Db &db, QWidget *parent = nullptr);

}  // namespace velmora
