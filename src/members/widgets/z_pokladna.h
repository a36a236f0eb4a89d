#pragma once
// "Správa kont": the cash book, of all members or of one, where entries are
// added, deleted with everything they caused, filtered and printed.
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "core/kit/list_window.h"

namespace velmora {

class Tz_pokladna : public ListWindow {
    Q_OBJECT
public:
    // memberNumber 0: every member's rows.
    Tz_pokladna(const Db &db, qint64 memberNumber, QWidget *parent = nullptr);
    qint64 memberNumber() const { return member_; }
    QLabel *totalPanel() const { return total_; }
    QLabel *highlightCaption() const { return highlightCaption_; }
    QPushButton *filterButton() const { return filter_; }
    QPushButton *reportButton() const { return report_; }
    // The grid's popup: "Pridať", "Zmazať", "Filter", "Tlačiť .html", "Zavrieť".
    QMenu *popupMenu() const { return popup_; }
    QPushButton *testButton() const { return test_; }
    // A receipt (money coming to the member) is painted in the highlight
    // colour while zvyraznovat_grid is set.
    bool highlightsRow(int row) const;

    // "Tlačiť .html": the report's path, "" when nothing was written.
    QString TlacitHtml();
    // "Test": 100 random rows, then the list reopened.
    void Test();

protected:
    void addRecord() override;
    void deleteRecord() override;
    void updateControls(bool hasRecords) override;
    QString xmlExportName() const override;
    QString csvExportName() const override { return xmlExportName(); }
    void showEvent(QShowEvent *event) override;

private:
    qint64 member_;
    QLabel *total_;
    QLabel *highlightCaption_;
    QMenu *popup_;
    QPushButton *filter_, *report_, *test_;
};

// The accounts list of one member (0: all), modal; checks the accounts right.
void show_accounts_list(const Db &db, qint64 memberNumber, QWidget *parent = nullptr);

}  // namespace velmora
