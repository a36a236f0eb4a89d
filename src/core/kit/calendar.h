#pragma once
// The date picker Td_kalendar behind every date button, and pick_date.
#include <QDate>
#include <QDialog>

class QCalendarWidget;

namespace velmora {

class Td_kalendar : public QDialog {
    Q_OBJECT
public:
    explicit Td_kalendar(QWidget *parent = nullptr);
    QCalendarWidget *calendar() const { return calendar_; }
    QDate date() const;
    void setDate(const QDate &date);

public slots:
    // The first day of the given month in the shown year.
    void chooseMonth(int month);
    // The first day of the same month a year earlier (-1) or later (+1).
    void shiftYear(int delta);

private:
    QCalendarWidget *calendar_;
};

// The chosen date as date text ("5.3.2026"), or "" when cancelled.
QString pick_date(QWidget *parent = nullptr);

}  // namespace velmora
