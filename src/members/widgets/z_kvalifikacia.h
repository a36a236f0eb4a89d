#pragma once
// "Prehľad sledovaných údajov": the tracked data of one member, added,
// changed and deleted through Td_kvalifikacia and printed as HTML.
#include <QMenu>

#include "core/kit/list_window.h"

namespace velmora {

class Tz_kvalifikacia : public ListWindow {
    Q_OBJECT
public:
    Tz_kvalifikacia(const Db &db, qint64 memberNumber, QWidget *parent = nullptr);
    QPushButton *reportButton() const { return report_; }
    QMenu *popupMenu() const { return popup_; }
    void printReport();

protected:
    void addRecord() override;
    void editRecord() override;
    void deleteRecord() override;

private:
    qint64 currentKey() const;
    qint64 member_;
    QPushButton *report_;
    QMenu *popup_;
};

// "Detaily" of the members list: the member's tracked data, modal.
void show_tracked_data(const Db &db, qint64 memberNumber, const QString &spojenePole, QWidget *parent = nullptr);

// The grid's popup: one item per button, running it and enabled with it.
QMenu *button_popup_menu(QTableView *grid, const QList<std::pair<QString, QPushButton *>> &items);

}  // namespace velmora
