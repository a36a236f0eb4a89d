#pragma once
// "Štatistika": the choice of the general statistics and their protocol,
// and the two national aeroclub reports.
#include <QList>

#include "core/db/db.h"
#include "core/kit/entry_dialog.h"
#include "flights/flight_statistics.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace velmora {

// "Vybrať štatistiku".
class Td_statistika : public EntryDialog {
    Q_OBJECT
public:
    explicit Td_statistika(QWidget *parent = nullptr);
    QList<int> ticked() const;
    // Valid once the dialog closed with OK (its dates were checked).
    StatisticsPeriod period() const;

    QListWidget *CheckListBox1;
    QLineEdit *Edit1;  // od
    QLineEdit *Edit2;  // do
    QPushButton *fromButton, *toButton, *allButton, *noneButton, *wholeButton, *okButton, *cancelButton;

protected:
    void firstShow() override;
    bool checkField(QWidget *field) override;
    bool closingChecks() override;
};

// "Protokol štatistiky".
class Td_protokol : public QDialog {
    Q_OBJECT
public:
    Td_protokol(const StatisticsProtocol &protocol, QWidget *parent = nullptr);
    QPlainTextEdit *Memo1;
    QPlainTextEdit *Memo2;
};

// "Počet členov": daj_pocet 1 to 16 in rows of four.
class Td_statistika_1 : public QDialog {
    Q_OBJECT
public:
    Td_statistika_1(const Db &db, QWidget *parent = nullptr);
    QTableWidget *StringGrid1;
};

// "Počet lietadiel": daj_cislo 1 to 9, aerobatic only for the first three rows.
class Td_statistika_2 : public QDialog {
    Q_OBJECT
public:
    Td_statistika_2(const Db &db, QWidget *parent = nullptr);
    QTableWidget *StringGrid1;
};

// "Všeobecná": the choice, the statistics ticked, the protocol when it has a line.
void open_general_statistics(const Db &db, QWidget *parent);
void open_member_counts(const Db &db, QWidget *parent);
void open_aircraft_counts(const Db &db, QWidget *parent);

}  // namespace velmora
