#pragma once
// The data module: the club database connection "ADOCon", its table objects
// in their fixed order, the list models of the list windows, and the routines
// that connect the club database or let the user choose its file.
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSqlQueryModel>
#include <QString>
#include <functional>
#include <memory>

#include "core/db/db.h"

class QSqlTableModel;

namespace velmora {

// A table object of the module: its name and the table it reads.
struct TableObject {
    const char *object;
    const char *table;
};
// In the module's order: the order of the table test and of emptying a database.
const QList<TableObject> &table_objects();

// Names under which list windows keep their query model.
namespace list_queries {
inline constexpr const char *kZapisnik = "ADOQ_ZAPISNIK";
inline constexpr const char *kLietadlo = "ADOQ_LIETADLO";
inline constexpr const char *kClenstvo = "ADOQ_CLENSTVO";
inline constexpr const char *kPhm = "ADOQ_PHM";
inline constexpr const char *kPokladna = "ADOQ_POKLADNA";
inline constexpr const char *kKvalifikacia = "ADOQ_KVALIFIKACIA";
inline constexpr const char *kLet = "ADOQ_LET";
inline constexpr const char *kClen = "ADOQ_Clen";
inline constexpr const char *kObraty = "ADOQ_OBRATY";
inline constexpr const char *kHlavnaNadrz = "ADOQ_HLAVNA_NADRZ";
inline constexpr const char *kTankovania = "ADOQ_TANKOVANIA";
inline constexpr const char *kTerminy = "ADOQ_TERMINY";
inline constexpr const char *kPrehliadky = "ADOQ_PREHLIADKY";
inline constexpr const char *kSposobilost = "ADOQ_SPOSOBILOST";
}  // namespace list_queries

class Tdm {
public:
    // databasePath is the program-wide path of the club database
    // (settings().data); the module reads and changes it in place.
    explicit Tdm(QString &databasePath);
    ~Tdm();
    Tdm(const Tdm &) = delete;
    Tdm &operator=(const Tdm &) = delete;

    // The club connection (open or not).
    Db db() const { return Db(QString::fromLatin1(kClubConnection)); }
    bool connected() const { return db().isOpen(); }
    const QString &databasePath() const { return path_; }
    void setDatabasePath(const QString &path);
    // The shown file name and the shortened directory text of the info panel.
    QString shownFileName() const { return shownName_; }
    QString shownDirText() const { return shownDir_; }
    void setShownDirText(int maximum);

    // Closes the connection (list models cleared first), then opens path
    // when connect is set. Throws DbError when the open fails.
    void tabulky(bool connect, const QString &path);
    // Opens and closes every table object in order; false at the first failure.
    bool touch_all_tables() const;
    // tabulky(true, path) and the table test.
    bool reconnect_database();
    // OK/Cancel question, then the file dialog; true when a file was chosen.
    bool choose_database_file();
    // The connection loop: false when the user declined to choose a file and
    // the program is to end (both connections are closed then).
    bool connect_database_or_ask(bool ask);

    // The model a list window shows under one of the list_queries names,
    // created on first use.
    QSqlQueryModel *list_model(const QString &name);
    // Further models on the club connection that must be cleared before it closes.
    void track_model(QSqlQueryModel *model);
    void clear_models();

private:
    QString &path_;
    QString shownName_, shownDir_;
    QHash<QString, QSqlQueryModel *> lists_;
    QList<QPointer<QSqlQueryModel>> tracked_;
};

// The program-wide instance, set by main.
Tdm *dm();
void set_dm(Tdm *module);

// The "Neuložené dáta" question before in-place edits are dropped: Yes saves
// (a failed save is reported and the edits are kept: false), No discards.
// Returns true when the caller may go on closing.
bool resolve_unsaved_edits(const std::function<bool()> &hasEdits, const std::function<bool(QString &error)> &save,
                           const std::function<void()> &discard, const QString &window);
// The same for a table model with pending edits (OnManualSubmit).
bool resolve_unsaved_edits(QSqlTableModel &model, const QString &window);

}  // namespace velmora
