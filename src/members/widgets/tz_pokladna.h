#pragma once
// "Správa kont": the cash book, of all members or of one, where entries are
// added.
#include <QLabel>

#include "core/kit/list_window.h"

namespace velmora {

class Tz_pokladna : public ListWindow {
    Q_OBJECT
public:
    // memberNumber 0: every member's rows.
    Tz_pokladna(const Db &db, qint64 memberNumber, QWidget *parent = nullptr);
    qint64 memberNumber() const { return member_; }
    QLabel *totalPanel() const { return total_; }

protected:
    void addRecord() override;
    void updateControls(bool hasRecords) override;

private:
    qint64 member_;
    QLabel *total_;
};

// The accounts list of one member (0: all), modal; checks the accounts right.
void show_accounts_list(const Db &db, qint64 memberNumber, QWidget *parent = nullptr);

}  // namespace velmora
