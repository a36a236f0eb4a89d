#pragma once
// "Prehľad termínov": what falls due in the checked interval, as the last
// run of the due-dates overview left it in terminy. Shown beside the main
// window, which closes it when the program stops.
#include <QLabel>
#include <QPushButton>

#include "aircraft/deadlines.h"
#include "core/kit/list_window.h"

namespace velmora {

class Tz_sprava : public ListWindow {
    Q_OBJECT
public:
    Tz_sprava(const Db &db, const DeadlineInterval &interval, int days, QWidget *parent = nullptr);

    // "Tlačiť .html": "sprava.html" with the days checked; its path or "".
    QString printReport();

    QLabel *Label1;        // how to switch the check at start off or on
    QPushButton *Button4;  // "Tlačiť .html"

protected:
    void beforeLayoutSave() override;
    void showEvent(QShowEvent *event) override;

private:
    int days_;
};

// "Overiť termíny" and the check at start: builds the overview under the
// wait cursor and shows it when there is something due (the logic has told
// the user otherwise), as a window of parent, in front of it; a parent not
// yet shown (the main window at the start) is shown first.
void check_deadlines(QWidget *parent);
// The open overview, if any.
Tz_sprava *deadlines_window();
// The stop closes the overview.
void close_deadlines_window();

}  // namespace velmora
