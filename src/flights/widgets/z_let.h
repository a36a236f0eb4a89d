#pragma once
// "Správa letov": the flights of both logbooks, filtered, sorted, summed,
// printed and exported; flights are added through the entry dialogs and
// deleted with their payments from here.
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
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
    QWidget *filterPanel() const { return panel_; }
    QComboBox *valueBox() const { return comboBox6_; }
    QListWidget *criteriaList() const { return listBox1_; }
    QLineEdit *dateFrom() const { return edit1_; }
    QLineEdit *dateTo() const { return edit2_; }
    QCheckBox *flagBox(const QString &field) const;          // by column: "navijak", "aerovlek", "id_skupina", ...
    QButtonGroup *kindGroup() const { return kinds_; }       // RadioGroup1: 0-10 kinds, 11 "LETÚNE (1-6)", 12 "VŠETKY"
    QButtonGroup *rulesGroup() const { return rules_; }      // RadioGroup3: VFR, IFR, OBIDVE
    bool panelFilterActive() const { return panelFilter_; }  // "je_filter"
    QPushButton *paymentsButton() const { return payments_; }
    QPushButton *testButton() const { return test_; }
    QPushButton *sumsButton() const { return sums_; }
    QPushButton *reportButton() const { return report_; }
    // "export_bezmotorove_lety", "export_motorove_lety" or "export_lety".
    QString xmlExportName() const override;
    QString csvExportName() const override;

public slots:
    void Filter();           // "Filter"
    void closePanel();       // "X"
    void Aktivovat();        // "Aktivovať"
    void Deaktivovat();      // "Deaktivovať"
    void Zaradit();          // "Zaradiť"
    void removeCriterion();  // panel "Zmazať"
    void Platby();           // "Platby"
    void HodinyKm();         // "Hodiny/Km"
    void VHodinach();        // "V hodinách"
    void Test();             // "Test"
    QString TlacitHtml();    // "Tlačiť .html"; the report's path

protected:
    void addRecord() override;
    void deleteRecord() override;
    void updateControls(bool hasRecords) override;
    void infoPanelClicked() override;
    void showEvent(QShowEvent *event) override;

private:
    void applyLogbookChoice();
    void refreshAfterWrite();
    QList<FilterCondition> logbookCondition() const;
    void fillValues(const QString &field, const QString &caption);
    bool checkDateEdit(QLineEdit *edit);

    QHash<QString, ColumnKind> columnKinds_;  // lower-case field names
    QButtonGroup *books_;
    QWidget *panel_;
    QComboBox *comboBox6_;
    QLabel *label15_;
    QString label16_ = QStringLiteral("Label16");
    QListWidget *listBox1_;
    QLineEdit *edit1_, *edit2_;
    QList<std::pair<QString, QCheckBox *>> flags_;
    QButtonGroup *kinds_, *rules_;
    QPushButton *zaradit_, *removeCriterion_;
    QPushButton *payments_, *filter_, *sums_, *minutes_, *report_, *test_;
    QLabel *autoFilter_;
    QString dateField_;
    QDate dateFrom_, dateTo_;
    bool panelFilter_ = false;
};

// Opens the flights list modally (the menu "Správa letov"): the logbook
// choice from velmora.ini before, written back after.
void open_flights_list(const Db &db, QWidget *parent);

}  // namespace velmora
