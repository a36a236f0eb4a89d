#pragma once
// "Prehľad členských poplatkov": the membership fees of all members or of
// one, where fees are added, deleted with their refund, filtered and
// printed.
#include <QMenu>
#include <QPushButton>

#include "core/kit/list_window.h"

namespace velmora {

class Tz_clenstvo : public ListWindow {
    Q_OBJECT
public:
    // memberNumber 0: every member's fees.
    Tz_clenstvo(const Db &db, qint64 memberNumber, QWidget *parent = nullptr);
    qint64 memberNumber() const { return member_; }
    QPushButton *filterButton() const { return filter_; }
    QPushButton *reportButton() const { return report_; }
    // The grid's popup: "Pridať", "Zmazať", "Filter", "Tlačiť .html", "Zavrieť".
    QMenu *popupMenu() const { return popup_; }

    // "Tlačiť .html": the report's path, "" when nothing was written.
    QString TlacitHtml();

protected:
    void addRecord() override;
    void deleteRecord() override;
    QString xmlExportName() const override;
    QString csvExportName() const override { return xmlExportName(); }

private:
    qint64 member_;
    QMenu *popup_;
    QPushButton *filter_, *report_;
};

// The overview of one member's fees (0: all), modal; checks the members right.
// With standOn, the list opens on that member's first fee (when he has one).
void show_fee_overview(const Db &db, qint64 memberNumber, QWidget *parent = nullptr, qint64 standOn = 0);

}  // namespace velmora
