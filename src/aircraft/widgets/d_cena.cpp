/*
 * Builds the dialog for one price: a price-type number paired with its pick list, and an amount
 * with an optional calculator button. An IdPickPair keeps the number field and the combo in step
 * through the price-type code table. A 100 ms timer, also called straight after a preset, enables
 * the confirm button only while a type number is given and is_valid_price_amount accepts the
 * amount. presetChange fills the form from a stored row, and input() reads it back for an aircraft
 * the caller names. closingChecks applies the same rule once more before the dialog may close.
 */
#include "aircraft/widgets/d_cena.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <tuple>

#include "aircraft/calculator.h"
#include "aircraft/widgets/aircraft_widgets_common.h"
#include "core/base/value_texts.h"
#include "core/db/lookups.h"
#include "core/db/pick_list.h"
#include "core/kit/ciselniky.h"
#include "core/kit/id_pick_pair.h"
#include "core/kit/speed_button.h"
#include "core/settings/settings.h"

namespace velmora {

namespace {
constexpr int kPriceTypePage = 2;
}

Td_cena::Td_cena(const Db &db, QWidget *parent) : EntryDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("d_cena"));
    setWindowTitle(QStringLiteral("Cena za letovú hodinu"));

    Edit8 = new QLineEdit(this);
    allow_only(Edit8, QStringLiteral("[0-9]*"), 5);
    Edit8->setMaximumWidth(60);
    ComboBox4 = new QComboBox(this);
    codeListButton = code_list_button(this, QStringLiteral("…"));
    Edit2 = new QLineEdit(this);
    allow_only(Edit2, QStringLiteral("[0-9,]*"), 10);
    set_entry_keys(Edit2, EntryKeys::Amount);
    calculatorButton = speed_button(this, QStringLiteral("="), QStringLiteral("Otvoriť systémovú kalkulačku."));
    std::tie(Button2, Button3) = makeConfirmButtons();

    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("typ ceny "), this), 0, 0);
    form->addWidget(Edit8, 0, 1);
    form->addWidget(ComboBox4, 0, 2);
    form->addWidget(codeListButton, 0, 3);
    form->addWidget(new QLabel(QStringLiteral("suma "), this), 1, 0);
    form->addWidget(Edit2, 1, 1, 1, 2);
    form->addWidget(calculatorButton, 1, 3);
    layOutWithButtons(form);

    for (QWidget *w : {static_cast<QWidget *>(Edit8), static_cast<QWidget *>(ComboBox4), static_cast<QWidget *>(Edit2)}) addField(w);
    refillPickList();
    new IdPickPair(Edit8, ComboBox4, code_table_lookup(db_, CodeTable::PriceType));
    // Follows the pomocne_tlacidla setting; event() checks it again on every activation, so a
    // changed setting shows without reopening the dialog.
    calculatorButton->setVisible(settings().pomocne_tlacidla);

    connect(codeListButton, &QToolButton::clicked, this, [this] {
        guarded(QStringLiteral("číselníky"), [this] {
            edit_code_list(db_, kPriceTypePage, this);
            // Refilled after the editor returns, so a type added there can be picked at once.
            refillPickList();
        });
    });
    connect(calculatorButton, &QToolButton::clicked, this, [] { open_calculator(); });

    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &Td_cena::Timer1Timer);
    Timer1->start();
    // Run once now so the confirm button starts in the right state rather than after the first 100
    // ms tick.
    Timer1Timer();
}

void Td_cena::presetChange(const PriceInput &price)
{
    // The type is chosen by the stored label through IdPickPair::setComboText, not by a stored
    // number.
    IdPickPair::setComboText(ComboBox4, price.priceTypeText);
    // The stored amount is parsed and written back through amount_text rather than copied as
    // stored.
    Edit2->setText(amount_text(parse_decimal_text(price.amountText)));
    Timer1Timer();
}

PriceInput Td_cena::input(qint64 aircraftNumber) const
{
    // An empty type field gives toLongLong's 0 as the type id.
    return PriceInput{aircraftNumber, Edit8->text().toLongLong(), ComboBox4->currentText(), Edit2->text()};
}

void Td_cena::Timer1Timer() { Button2->setEnabled(!Edit8->text().isEmpty() && is_valid_price_amount(Edit2->text())); }

bool Td_cena::closingChecks()
{
    Timer1Timer();
    // The timer rule runs first so the answer matches the fields as they are now, not as they were
    // at the last tick.
    return Button2->isEnabled();
}

void Td_cena::refillPickList() { fill_sorted_pick_list(ComboBox4, pick_list_texts(db_, pick_kinds::kPriceTypes, false)); }

bool Td_cena::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate) {
        guarded(QStringLiteral("FormActivate"), [this] { refillPickList(); });
        calculatorButton->setVisible(settings().pomocne_tlacidla);
    }
    return EntryDialog::event(e);
}

}  // namespace velmora
