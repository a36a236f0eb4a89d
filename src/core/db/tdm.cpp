/*
 * Holds the club database connection for the program: one module object, reached through dm(),
 * keeps a reference to the program-wide database path and the texts shown for it, opens and closes
 * the club connection, and owns or tracks the query models that must be emptied before that
 * connection closes. Connecting runs tabulky (clear models, close, open) and then
 * touch_all_tables, which runs an empty SELECT on each table in table_objects().
 * connect_database_or_ask repeats a file choice and that test until one passes or the user gives
 * up. resolve_unsaved_edits asks whether pending edits are saved or dropped before a window
 * closes.
 */
#include "core/db/tdm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlTableModel>

#include "core/base/interaction.h"
#include "core/base/paths.h"
#include "core/base/value_texts.h"

namespace velmora {

const QList<TableObject> &table_objects()
{
    // Built once, on the first call, as a function-local static, so its order is fixed for the
    // whole run; "_clenstvo" and "clenstvo" both read the table clenstvo, so touch_all_tables
    // queries that table twice.
    static const QList<TableObject> objects = {
        {"typ_platby", "typ_platby"},
        {"sposob_platby", "sposob_platby"},
        {"typ_ceny", "typ_ceny"},
        {"typ_clenstva", "typ_clenstva"},
        {"typ_letu", "typ_letu"},
        {"typ_startu", "typ_startu"},
        {"osoba", "osoba"},
        {"typ_lietadla", "typ_lietadla"},
        {"lietadlo", "lietadlo"},
        {"typ_ulohy", "typ_ulohy"},
        {"cena", "cena"},
        {"typ_druhu_letu", "typ_druhu_letu"},
        {"pokladna", "pokladna"},
        {"clenstvo", "clenstvo"},
        {"obraty", "obraty"},
        {"zapisnik", "zapisnik"},
        {"typ_vlastnictva", "typ_vlastnictva"},
        {"typ_PHM", "typ_PHM"},
        {"cena_PHM", "cena_PHM"},
        {"hlavna_nadrz", "hlavna_nadrz"},
        {"PHM", "PHM"},
        {"platba_za_let", "platba_za_let"},
        {"letisko", "letisko"},
        {"terminy", "terminy"},
        {"kvalifikacia", "kvalifikacie"},
        {"typ_kvalifikacie", "typ_kvalifikacie"},
        {"typ_cisla", "typ_cisla"},
        {"typ_datumu", "typ_datumu"},
        {"let", "let"},
        {"_clenstvo", "clenstvo"},
        {"tankovanie", "tankovanie"},
        {"typ_prehliadky", "typ_prehliadky"},
        {"prehliadky", "prehliadky"},
        {"sposobilost", "sposobilost"},
    };
    return objects;
}

namespace {
// Returns a reference to the single pointer slot, so set_dm writes the same static that dm reads;
// it starts null, so dm() gives nullptr until set_dm is called.
Tdm *&instance()
{
    static Tdm *module = nullptr;
    return module;
}
}  // namespace

Tdm *dm() { return instance(); }
void set_dm(Tdm *module) { instance() = module; }

// path_ binds to the caller's string, which must outlive the module; setDatabasePath writes the
// same path back through it and fills the shown texts.
Tdm::Tdm(QString &databasePath) : path_(databasePath) { setDatabasePath(databasePath); }

Tdm::~Tdm()
{
    // Models are detached before the connection closes, so none still holds one of its queries;
    // list models are owned here and deleted, tracked ones are only detached.
    clear_models();
    qDeleteAll(lists_);
    lists_.clear();
    Db::close(QString::fromLatin1(kClubConnection));
}

void Tdm::setDatabasePath(const QString &path)
{
    path_ = path;
    // An address accepted by Db::isPostgresAddress is shown whole with no directory text; a file
    // path shows its file name and its absolute directory passed through shorten_with_ellipsis
    // with 35, plus a trailing space.
    if (Db::isPostgresAddress(path)) {
        shownName_ = path;
        shownDir_.clear();
        return;
    }
    const QFileInfo fi(path);
    shownName_ = fi.fileName();
    shownDir_ = shorten_with_ellipsis(QDir::toNativeSeparators(fi.absolutePath()), 35) + u' ';
}

void Tdm::setShownDirText(int maximum)
{
    if (!Db::isPostgresAddress(path_)) shownDir_ = shorten_with_ellipsis(QFileInfo(path_).absolutePath(), maximum) + u' ';
}

namespace {
// QSqlQueryModel::clear() keeps a query made by the connection's driver,
// which dies with the connection: a later clear() would use it. A query on
// no connection holds nothing of the club database.
void detach(QSqlQueryModel *m) { m->setQuery(QSqlQuery(QSqlDatabase())); }
}  // namespace

void Tdm::clear_models()
{
    // Every list model and every tracked model still alive gets a query on no connection; tracked
    // models already destroyed read as null through QPointer, are skipped, and are then dropped
    // from the list.
    for (QSqlQueryModel *m : std::as_const(lists_)) detach(m);
    for (const QPointer<QSqlQueryModel> &m : std::as_const(tracked_))
        if (m) detach(m);
    tracked_.removeAll(nullptr);
}

void Tdm::tabulky(bool connect, const QString &path)
{
    // Models are cleared before the close for the reason given at detach; with connect false the
    // path is not used, and a failing open throws DbError to the caller.
    clear_models();
    Db::close(QString::fromLatin1(kClubConnection));
    if (connect) Db::open(QString::fromLatin1(kClubConnection), path);
}

bool Tdm::touch_all_tables() const
{
    const Db club = db();
    try {
        // Each query asks for no rows, so it only tests that the table can be queried; the first
        // DbError ends the loop with false.
        for (const TableObject &t : table_objects())
            club.exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(QString::fromLatin1(t.table)));
    } catch (const DbError &) {
        return false;
    }
    return true;
}

bool Tdm::reconnect_database()
{
    try {
        // A failed open returns false with the connection already closed by tabulky; a file that
        // opens but fails the table test is closed again below.
        tabulky(true, path_);
    } catch (const DbError &) {
        return false;
    }
    if (touch_all_tables()) return true;
    // A file that is not a club database stays closed.
    tabulky(false, QString());
    return false;
}

bool Tdm::choose_database_file()
{
    // Cancel at this question leaves the connection as it is; past it the connection is closed
    // before the dialog, and an empty choice returns false with it closed and the path unchanged.
    if (show_message_box(QStringLiteral("Chystáte sa vybrať súbor databázy.\r"), QStringLiteral("Výber databázy"), kOkCancel) != kOk)
        return false;
    tabulky(false, path_);
    FileRequest r;
    r.title = QStringLiteral("Vyberte súbor databázy, ktorý chcete použiť.");
    r.directory = program_dir();
    r.filter = QStringLiteral("súbor databázy Velmora (*.vlm)");
    const QString chosen = choose_file(r);
    if (chosen.isEmpty()) return false;
    // Written through path_ into the program-wide string; the directory text is then shortened to
    // 65 rather than the 35 used by setDatabasePath.
    setDatabasePath(chosen);
    setShownDirText(65);
    return true;
}

bool Tdm::connect_database_or_ask(bool ask)
{
    for (;;) {
        // The result of the choice is ignored: after a cancelled choice the path already set is
        // tried again.
        if (ask) choose_database_file();
        if (reconnect_database()) return true;
        const QString text = QStringLiteral(
                                 "Ak spúšťate program prvýkrát, je potrebné nastaviť správne \rdatabázový súbor, ktorý má "
                                 "preddefinovaný názov databaza.vlm.\rTento súbor sa pri prvom spustení nachádza v pracovnom "
                                 "adresári programu, ktorý je \r") +
                             program_dir() + QStringLiteral("/.\r") +
                             QStringLiteral("Ak nespúšťate program prvýkrát, potom nebol zvolený súbor databázy \r") +
                             QStringLiteral("alebo zvolený súbor nie je databázou programu ") + QStringLiteral("Velmora") +
                             QStringLiteral(".\r") + QStringLiteral("Prajete si vybrať súbor databázy?");
        // Yes sets ask so the next turn shows the file choice; any other answer closes both the
        // club and the program connection and returns false, the loop's only exit besides success.
        if (show_message_box(text, QStringLiteral("Súbor databázy nenájdený"), kQuestion) == kYes) {
            ask = true;
            continue;
        }
        show_message_box(QStringLiteral("Program bude teraz ukončený."), QStringLiteral("Velmora"), kInformation);
        tabulky(false, QString());
        Db::close(QString::fromLatin1(kProgramConnection));
        return false;
    }
}

QSqlQueryModel *Tdm::list_model(const QString &name)
{
    // operator[] inserts a null slot for a new name, and the reference lets the new model be
    // stored in it; the model has no parent and is deleted by the destructor.
    QSqlQueryModel *&m = lists_[name];
    if (!m) {
        m = new QSqlQueryModel();
        m->setObjectName(name);
    }
    return m;
}

void Tdm::track_model(QSqlQueryModel *model)
{
    // Null and duplicate models are ignored; only QPointers are kept, so the module never deletes
    // these models.
    if (model && !tracked_.contains(model)) tracked_.append(model);
}

bool resolve_unsaved_edits(const std::function<bool()> &hasEdits, const std::function<bool(QString &)> &save,
                           const std::function<void()> &discard, const QString &window)
{
    // No pending edits means nothing is asked and the caller may close.
    if (!hasEdits()) return true;
    const int answer = show_message_box(QStringLiteral("Vkladané alebo upravované dáta neboli uložené.\rPrajete si uložiť tieto "
                                                       "dáta teraz?\rPri voľbe Nie dôjde k ich trvalej strate."),
                                        QStringLiteral("Neuložené dáta"), kQuestion);
    // Any answer but Yes, including a closed box, drops the edits and lets the caller close.
    if (answer != kYes) {
        discard();
        return true;
    }
    QString error;
    bool saved = false;
    // A save that returns false or throws a std::exception is reported with its error text and
    // returns false, so the caller stays open with the edits kept; other exception types pass
    // through.
    try {
        saved = save(error);
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    if (saved) return true;
    report_error(window, QStringLiteral("Neuložené dáta"), QString(), error);
    return false;
}

bool resolve_unsaved_edits(QSqlTableModel &model, const QString &window)
{
    // submitAll writes every pending row and on failure its lastError text becomes the reported
    // error; No calls revertAll. The lambdas capture model by reference and run only within this
    // call.
    return resolve_unsaved_edits([&] { return model.isDirty(); },
                                 [&](QString &error) {
                                     if (model.submitAll()) return true;
                                     error = model.lastError().text();
                                     return false;
                                 },
                                 [&] { model.revertAll(); }, window);
}

}  // namespace velmora
