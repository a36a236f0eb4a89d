#pragma once
// "Správa členov": the members list, from which members are added and
// edited and a member's accounts are opened.
#include <QLabel>

#include "core/kit/list_window.h"

namespace velmora {

class Tz_clen : public ListWindow {
    Q_OBJECT
public:
    explicit Tz_clen(const Db &db, QWidget *parent = nullptr);
    QPushButton *kontoButton() const { return konto_; }
    QLabel *totalPanel() const { return total_; }
    // Reopens the list on the member (also when the write failed).
    void reopenOn(qint64 memberNumber);

protected:
    void addRecord() override;
    void editRecord() override;
    void updateControls(bool hasRecords) override;
    void showEvent(QShowEvent *event) override;

private:
    QPushButton *konto_;
    QLabel *total_;
    bool totalShown_ = false;
};

// The menu item "Správa členov": the list, modal.
void show_members_list(const Db &db, QWidget *parent = nullptr);

}  // namespace velmora
