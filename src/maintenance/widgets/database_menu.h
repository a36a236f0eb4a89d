#pragma once
// The "Databáza" menu's maintenance items on the data module's club
// database: the backups, the repair and compaction, the empty database and
// the information window. Each asks its own questions through the
// replaceable message box and file chooser; the writes are the data layer's.
#include <QDialog>
#include <QPushButton>
#include <QTreeWidget>

#include "maintenance/maintenance.h"

namespace velmora {

// "TERAZ!": a backup into the program's "zaloha" folder, with the message.
void backup_database_now();
// "Lokálna záloha (vybrať adresár)": a backup to a file the user chooses.
void backup_database_to_file();
// "Oprava a zhustenie dát".
void repair_and_compact_database();
// "Nová" > "Prázdna": the questions, the offered backup, then every table
// emptied. Only the supervisor gets past the first line.
void create_empty_database();

// The club connection closed (its models cleared and the due-dates window,
// a list on it, closed first), the database compacted on a connection of
// its own, the club connection opened again. A compaction failure goes to
// the error report under "Oprava a zhustenie"; false then.
bool compact_club_database(const QString &window);

// "Detail databázy".
class Td_databaza : public QDialog {
    Q_OBJECT
public:
    explicit Td_databaza(const DatabaseInfo &info, QWidget *parent = nullptr);
    QTreeWidget *ListView1;  // "názov" / "popis"
    QTreeWidget *ListView2;  // "tabuľka" / "počet záznamov (veľkosť)"
    QPushButton *Button1;    // "Zavrieť"

protected:
    void showEvent(QShowEvent *event) override;
};

// "Informácie": the window on the connected club database (right 1).
void show_database_info(QWidget *parent);

}  // namespace velmora
