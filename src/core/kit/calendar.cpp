/*
 * A modal month-calendar dialog for picking a date: the grid, twelve month buttons and the -1/+1
 * year buttons all move the selection through setDate, and OK, a double click or Enter on a day
 * accepts it. pick_date opens it on the current date, runs it with run_modal and returns the
 * accepted date formatted by format_date, or an empty string when cancelled.
 */
#include "core/kit/calendar.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/interaction.h"
#include "core/base/value_texts.h"
#include "core/kit/modal.h"

namespace velmora {

Td_kalendar::Td_kalendar(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("d_kalendar"));
    setWindowTitle(QStringLiteral("Kalendár"));
    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(QStringLiteral("MonthCalendar1"));
    calendar_->setGridVisible(true);
    // Enter in the month grid (or in its typed-date popup) and a double
    // click on a day take the date, as "OK" does.
    connect(calendar_, &QCalendarWidget::activated, this, &QDialog::accept);

    auto *months = new QGroupBox(QStringLiteral("mesiac"), this);
    auto *monthGrid = new QGridLayout(months);
    for (int m = 1; m <= 12; ++m) {
        auto *b = new QPushButton(QString::number(m), months);
        b->setObjectName(QStringLiteral("mesiac_%1").arg(m));
        b->setToolTip(QStringLiteral("Zvolí mesiac podľa čísla tlačidla."));
        // Without auto-default these buttons would take Enter from the focused one, and Enter
        // would no longer reach OK as the default button.
        b->setAutoDefault(false);
        b->setFixedWidth(36);
        // Two rows of six: month 7 goes to row (7 - 1) / 6 = 1, column (7 - 1) % 6 = 0.
        monthGrid->addWidget(b, (m - 1) / 6, (m - 1) % 6);
        connect(b, &QPushButton::clicked, this, [this, m] { chooseMonth(m); });
    }
    auto *years = new QGroupBox(QStringLiteral("rok"), this);
    auto *yearRow = new QHBoxLayout(years);
    for (int delta : {-1, 1}) {
        auto *b = new QPushButton(delta < 0 ? QStringLiteral("-1") : QStringLiteral("+1"), years);
        b->setObjectName(delta < 0 ? QStringLiteral("rok_minus") : QStringLiteral("rok_plus"));
        b->setToolTip(QStringLiteral("Nastaví rok podľa čísla tlačidla."));
        b->setAutoDefault(false);
        yearRow->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, delta] { shiftYear(delta); });
    }
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Zrušiť"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(months);
    bottom->addWidget(years);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(calendar_);
    layout->addLayout(bottom);
    layout->addLayout(buttons);
}

QDate Td_kalendar::date() const { return calendar_->selectedDate(); }

void Td_kalendar::setDate(const QDate &date)
{
    calendar_->setSelectedDate(date);
    // Also turns the grid to the date's month and year, so the selected day is in view.
    calendar_->setCurrentPage(date.year(), date.month());
}

// Built as dates directly: going through a typed text would swap day and
// month wherever the short date format is month-first.
void Td_kalendar::chooseMonth(int month) { setDate(QDate(date().year(), month, 1)); }

// Day 1 is used so the date exists in every year: 29.2.2024 shifted by +1 gives 1.2.2025 instead
// of an invalid date.
void Td_kalendar::shiftYear(int delta) { setDate(QDate(date().year() + delta, date().month(), 1)); }

QString pick_date(QWidget *parent)
{
    Td_kalendar d(parent);
    d.setDate(current_date());
    // Any result but Accepted, including the window being closed, returns the empty string.
    if (run_modal(d) != QDialog::Accepted) return QString();
    return format_date(d.date());
}

}  // namespace velmora
