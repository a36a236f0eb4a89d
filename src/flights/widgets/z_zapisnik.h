#pragma once
// "Správa zápisníkov": the personal logbook rows of all members or of one,
// and the pilot activity report over the rows it shows.
#include "core/kit/list_window.h"
#include "flights/logbook.h"

namespace velmora {

class Tz_zapisnik : public ListWindow {
    Q_OBJECT
public:
    // member 0: all members; kniha 0 glider, 1 motor, 2 both.
    Tz_zapisnik(const Db &db, qint64 member, int kniha, QWidget *parent = nullptr);
    qint64 memberNumber() const { return member_; }  // "id_osoba"
    QPushButton *reportButton() const { return report_; }
    QPushButton *filterButton() const { return filter_; }
    QButtonGroup *logbookChoice() const { return books_; }  // " kniha "
    QButtonGroup *rulesChoice() const { return rules_; }    // " pravidlá "

public slots:
    // "Tlačiť .html": the report, then the list by date, logbook and aircraft.
    void TlacitHtml();
    void AktivujGrid() { aktivuj_grid(); }

protected:
    void updateControls(bool hasRecords) override;
    QString xmlExportName() const override;
    QString csvExportName() const override { return xmlExportName(); }
    QList<FilterCondition> panelConditions() const override;
    void clearPanel() override;

private:
    qint64 member_;
    ListStatement base_;
    QHash<QString, ColumnKind> kinds_;
    QPushButton *report_;
    QPushButton *filter_;
    QButtonGroup *books_;
    QButtonGroup *rules_;
};

// "Lety - Všetky" (2), "Lety - Bezmoto" (0), "Lety - Moto" (1) of the members
// list: the member's logbook, with the flights right.
void show_logbook_window(const Db &db, qint64 member, int kniha, QWidget *parent = nullptr);

}  // namespace velmora
