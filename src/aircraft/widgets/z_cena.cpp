#include "aircraft/widgets/z_cena.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

#include "aircraft/prices.h"
#include "aircraft/widgets/aircraft_routines.h"
#include "aircraft/widgets/aircraft_widgets_common.h"
#include "core/db/lookups.h"
#include "core/db/pick_list.h"
#include "core/kit/grid.h"
#include "core/kit/id_pick_pair.h"
#include "core/kit/modal.h"
#include "core/settings/settings.h"

namespace velmora {

namespace {
// The surrogate key only names a row for changing and deleting it.
const QString kKey = QStringLiteral("id_cena");
}  // namespace

Tz_cena::Tz_cena(const Db &db, QWidget *parent) : ListWindow(QString::fromLatin1(kPriceListWindowName), db, parent)
{
    setWindowTitle(QStringLiteral("Zoznam cien"));
    model()->setKeyField(kKey);
    setBaseQuery(QStringLiteral("SELECT ID, id_lietadlo, typ_ceny, cena_, id_cena FROM cena"));
    setColumnKinds({{QStringLiteral("cena_"), ColumnKind::Money},
                    {QStringLiteral("ID"), ColumnKind::Number},
                    {QStringLiteral("id_lietadlo"), ColumnKind::Number}});
    // The prices are exported as XML only.
    setExportNames(QStringLiteral("zoznam_cien"), QString());

    setColumnsFitContents(true);
    // The prices have no sorting of their own.
    descendingBox()->hide();
    Edit2 = new QLineEdit(this);
    allow_only(Edit2, QStringLiteral("[0-9]*"), 5);
    Edit2->setMaximumWidth(60);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setMinimumWidth(120);
    topLayout()->insertWidget(0, new QLabel(QStringLiteral("lietadlo"), this));
    topLayout()->insertWidget(1, Edit2);
    topLayout()->insertWidget(2, ComboBox1);
    fill_sorted_pick_list(ComboBox1, pick_list_texts(db, pick_kinds::kAllAircraft, false));
    new IdPickPair(Edit2, ComboBox1, aircraft_lookup(db, AircraftKind::Any));
    connect(Edit2, &QLineEdit::textChanged, this, [this] { guarded(QStringLiteral("lietadlo"), [this] { aircraftChanged(); }); });

    addButton()->setToolTip(QStringLiteral("Pridá novú cenu k lietadlu."));
    editButton()->setToolTip(QStringLiteral("Upraví zvolenú cenu k lietadlu."));
    deleteButton()->setToolTip(QStringLiteral("Zmaže zvolenú cenu k lietadlu."));

    PopupMenu1 = grid_popup_menu(grid(), {{QStringLiteral("Pridať"), addButton()},
                                          {QStringLiteral("Upraviť"), editButton()},
                                          {QStringLiteral("Zmazať"), deleteButton()},
                                          {QStringLiteral("Zavrieť"), closeButton()}});
    addNavigator();
    aircraftChanged();
}

void Tz_cena::showAircraft(qint64 aircraftNumber) { Edit2->setText(QString::number(aircraftNumber)); }

qint64 Tz_cena::aircraftNumber() const { return ComboBox1->currentText().isEmpty() ? 0 : Edit2->text().toLongLong(); }

void Tz_cena::aircraftChanged()
{
    // No aircraft chosen shows no prices rather than everybody's.
    setFilter({FilterCondition{QStringLiteral("id_lietadlo"), FilterCondition::Equal, aircraftNumber() > 0 ? aircraftNumber() : -1}});
    reopen();
    hideKey();
    ensure_current_row(grid());
}

void Tz_cena::hideKey() { hide_key_column(grid(), kKey); }

void Tz_cena::beforeLayoutSave() { hide_key_column(grid(), kKey, false); }

void Tz_cena::addRecord()
{
    if (aircraftNumber() <= 0) return;
    add_price_dialog(db(), aircraftNumber(), this);
    reopen();
    hideKey();
    ensure_current_row(grid());
    grid()->setFocus();
}

void Tz_cena::editRecord()
{
    const QVariant key = currentValue(kKey);
    if (!key.isValid()) return;
    // The list is read again whatever came of it: a price another PC has
    // deleted meanwhile is told, and must leave the list then.
    update_price_dialog(db(), key.toLongLong(), this);
    reopenAt(kKey, key);
    hideKey();
    ensure_current_row(grid());
    grid()->setFocus();
}

void Tz_cena::deleteRecord()
{
    const QVariant key = currentValue(kKey);
    if (!key.isValid()) return;
    // Read again after a refusal too (a price gone meanwhile); a price kept
    // stays the current row.
    delete_price_with_question(db(), key.toLongLong());
    reopenAt(kKey, key);
    hideKey();
    ensure_current_row(grid());
    grid()->setFocus();
}

void Tz_cena::updateControls(bool hasRecords)
{
    ListWindow::updateControls(hasRecords);
    const bool chosen = !ComboBox1->currentText().isEmpty();
    const bool mayWrite = has_right(kRightAircraft);
    addButton()->setEnabled(chosen && mayWrite);
    editButton()->setEnabled(chosen && hasRecords && mayWrite);
    deleteButton()->setEnabled(editButton()->isEnabled());
}

void Tz_cena::showEvent(QShowEvent *e)
{
    ListWindow::showEvent(e);  // loads the saved layout, which shows every column
    hideKey();
}

bool Tz_cena::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        guarded(QStringLiteral("FormActivate"), [this] {
            fill_sorted_pick_list(ComboBox1, pick_list_texts(db(), pick_kinds::kAllAircraft, false));
            hideKey();
        });
    return ListWindow::event(e);
}

void open_price_list(const Db &db, qint64 aircraftNumber, QWidget *parent)
{
    Tz_cena w(db, parent);
    // Both the list the window opens with and the aircraft's own are read.
    if (w.readFailed()) return;
    w.showAircraft(aircraftNumber);
    if (w.readFailed()) return;
    run_modal(w);
}

}  // namespace velmora
