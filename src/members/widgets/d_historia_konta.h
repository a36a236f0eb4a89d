#pragma once
// "História konta": one member's balance history, narrowed by typed dates
// and printed. Its place is kept in velmora.ini; its grid layout is read,
// never written.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "core/db/db.h"
#include "core/db/list_query.h"
#include "core/kit/list_model.h"
#include "core/kit/navigator.h"

namespace velmora {

class Td_historia_konta : public QDialog {
    Q_OBJECT
public:
    Td_historia_konta(const Db &db, qint64 memberNumber, QWidget *parent = nullptr);

    QLineEdit *odEdit() const { return od_; }  // "Vybrať dátum OD"
    QLineEdit *doEdit() const { return do_; }  // "Vybrať dátum DO"
    QPushButton *odPick() const { return odPick_; }
    QPushButton *doPick() const { return doPick_; }
    QPushButton *activateButton() const { return activate_; }
    QPushButton *deactivateButton() const { return deactivate_; }
    QPushButton *reportButton() const { return report_; }
    QTableView *grid() const { return grid_; }
    ListModel *model() const { return model_; }
    Navigator *navigator() const { return navigator_; }
    int recordCount() const { return count_; }

    // Reruns the query; false (reported) when it failed.
    bool reopen();
    void Aktivovat();
    void Deaktivovat();
    // "Tlačiť .html": the report's path, "" when nothing was written.
    QString TlacitHtml();
    // Enables the buttons by what is typed and listed (the timer's tick).
    void updateControls();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void guardedRun(const QString &label, const std::function<void()> &body);
    // Tells the date message once for a wrong text and sends the focus to "OD".
    void refuseDate(QLineEdit *edit);

    Db db_;
    ListQuery query_;
    QLineEdit *od_, *do_;
    QPushButton *odPick_, *doPick_, *activate_, *deactivate_, *report_, *close_;
    QTableView *grid_;
    ListModel *model_;
    Navigator *navigator_;
    QTimer *timer_;
    QString told_;  // the wrong text last told, so leaving the field does not tell it again
    int count_ = 0;
    bool shown_ = false;
};

// The history window of a member, modal, captioned "Stavy konta - " + his
// name.
void show_account_history(const Db &db, qint64 memberNumber, QWidget *parent = nullptr);

}  // namespace velmora
