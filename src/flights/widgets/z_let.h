#pragma once
// "Správa letov": the flights of both logbooks, filtered, sorted, summed,
// printed and exported; flights are added through the entry dialogs and
// deleted with their payments from here.
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>

#include "core/kit/list_window.h"

namespace velmora {

// The entry dialogs that "Pridať" opens (glider, motor), replaceable so a
// test need not fill a dialog. True when a flight was recorded.
struct FlightEntryOpeners {
    std::function<bool(const Db &, QWidget *)> glider;
    std::function<bool(const Db &, QWidget *)> motor;
};
FlightEntryOpeners &flight_entry_openers();

class Tz_LET : public ListWindow {
    Q_OBJECT
public:
    enum Logbook { kGliderBook = 0, kMotorBook = 1, kAllBooks = 2 };

    Tz_LET(const Db &db, QWidget *parent = nullptr);

    // The logbook choice (RadioGroup2) and applying it to the list.
    int logbookChoice() const;
    void setLogbookChoice(int choice);
    // Published: reloads the grid layout once and focuses the grid.
    void AktivujGrid();
    // The list's current statement (filter included) for sums and reports.
    QString currentListSql(QVariantList *params) const;

    // The filter panel (Panel3).
    QComboBox *valueBox() const { return filterPanel()->valueBox(); }
    QListWidget *criteriaList() const { return filterPanel()->criteriaList(); }
    QLineEdit *dateFrom() const { return filterPanel()->dateFrom(); }
    QLineEdit *dateTo() const { return filterPanel()->dateTo(); }
    // By column: "navijak", "aerovlek", "id_skupina", ...
    QCheckBox *flagBox(const QString &field) const { return filterPanel()->flag(field); }
    QButtonGroup *kindGroup() const { return kinds_; }   // RadioGroup1: 0-10 kinds, 11 "LETÚNE (1-6)", 12 "VŠETKY"
    QButtonGroup *rulesGroup() const { return rules_; }  // RadioGroup3: VFR, IFR, OBIDVE
    QPushButton *paymentsButton() const { return payments_; }
    QPushButton *testButton() const { return test_; }
    QPushButton *sumsButton() const { return sums_; }
    QPushButton *reportButton() const { return report_; }
    // "export_bezmotorove_lety", "export_motorove_lety" or "export_lety".
    QString xmlExportName() const override;
    QString csvExportName() const override;

public slots:
    void Platby();         // "Platby"
    void HodinyKm();       // "Hodiny/Km"
    void VHodinach();      // "V hodinách"
    void Test();           // "Test"
    QString TlacitHtml();  // "Tlačiť .html"; the report's path

protected:
    void addRecord() override;
    void deleteRecord() override;
    void updateControls(bool hasRecords) override;
    void showEvent(QShowEvent *event) override;
    // The logbook choice stays under any panel filter.
    QList<FilterCondition> standingConditions() const override { return logbookCondition(); }
    QList<FilterCondition> panelConditions() const override;
    void clearPanel() override;

private:
    void applyLogbookChoice();
    void refreshAfterWrite();
    QList<FilterCondition> logbookCondition() const;

    QHash<QString, ColumnKind> columnKinds_;  // lower-case field names
    QButtonGroup *books_;
    int shownBook_;  // the book whose rows the list last read
    QButtonGroup *kinds_, *rules_;
    QPushButton *payments_, *filter_, *sums_, *minutes_, *report_, *test_;
    QString dateField_;
    QDate dateFrom_, dateTo_;
};

// Opens the flights list modally (the menu "Správa letov"): the logbook
// choice from velmora.ini before, written back after.
void open_flights_list(const Db &db, QWidget *parent);

}  // namespace velmora
