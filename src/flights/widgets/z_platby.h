#pragma once
// "Prehľad platieb za let": who paid for one flight. Read only; cash payments
// are highlighted, and two boxes narrow the list to cash or account payments.
#include <QCheckBox>
#include <QColor>
#include <QPushButton>

#include "core/kit/grid.h"
#include "core/kit/list_window.h"

namespace velmora {

class HtmlReport;

// The grid's visible columns and all its rows as one report table.
void add_grid_table(HtmlReport &report, QTableView *grid);

class Tz_platby : public ListWindow {
    Q_OBJECT
public:
    Tz_platby(const Db &db, qint64 paymentGroup, QWidget *parent = nullptr);

    QCheckBox *cashOnlyBox() const { return cashOnly_; }        // "vybrať len hotovostné platby"
    QCheckBox *accountOnlyBox() const { return accountOnly_; }  // "len platby z konta"
    QPushButton *reportButton() const { return report_; }       // "Tlačiť .html"

    // Whether a row is painted in the highlight colour when not selected.
    bool highlightsRow(int row) const;
    // "platby_za_let_.html"; returns the file's path ("" when not written).
    QString writeReport();

protected:
    void updateControls(bool hasRecords) override;
    void beforeLayoutSave() override;
    void showEvent(QShowEvent *event) override;

private:
    void narrow(QCheckBox *box, QCheckBox *other, bool fromAccount);
    void hideKeyColumns();

    QCheckBox *cashOnly_, *accountOnly_;
    QPushButton *report_;
};

}  // namespace velmora
