#pragma once
// The settings row of table setup in the program database, read into and
// written from settings(). One column table drives both directions, so a
// column can never be read and forgotten on the way back.
#include <QString>
#include <QStringList>
#include <stdexcept>

#include "core/db/db.h"
#include "core/settings/settings.h"

namespace velmora {

// Raised when the row is missing, a column is missing or holds no value, or
// the table cannot be read: the start-up ends with this message.
class SettingsError : public std::runtime_error {
public:
    explicit SettingsError(const QString &message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString &message() const { return message_; }

private:
    QString message_;
};

// The setup columns in the order they are read.
QStringList setup_column_names();

// Reads the one row into target (settings() by default); on any fault
// target is left unchanged and SettingsError is raised.
void load_settings(const Db &programDb, ProgramSettings &target = settings());

// Writes every setting (the panel visibilities included, so the caller sets
// them from the widgets first); the club database's path in its stored form
// (stored_database_path). A failure shows "Nepodarilo sa zapísať
// nastavenia. " (unless quiet) and leaves the row as it was; returns false.
bool save_settings(const Db &programDb, const ProgramSettings &source = settings(), bool quiet = false);

// The stop writes the club database's path into setup.databazovy_subor,
// which nothing reads back, in its stored form. Throws DbError.
void write_database_file_column(const Db &programDb, const QString &path);

}  // namespace velmora
