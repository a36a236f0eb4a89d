/*
 * Shows a grid's columns twice: in a two-column table of field name and editable title, and in a
 * check list of visibility. setColumns fills both in the same order, so a row index means one
 * column in both widgets, and the accessors address columns by that index. The caller reads titles
 * and visibility back after the dialog returns.
 */
#include "core/kit/definovanie_stlpcov.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

namespace velmora {

TfDefinovanieStlpcov::TfDefinovanieStlpcov(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fDefinovanieStlpcov"));
    setWindowTitle(QStringLiteral("Stĺpce tabuľky"));
    values_ = new QTableWidget(0, 2, this);
    values_->setObjectName(QStringLiteral("ValueListEditor1"));
    values_->setHorizontalHeaderLabels({QStringLiteral("Pole"), QStringLiteral("Názov stĺpca")});
    values_->verticalHeader()->hide();
    values_->horizontalHeader()->setStretchLastSection(true);
    checks_ = new QListWidget(this);
    checks_->setObjectName(QStringLiteral("CheckListBox1"));

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Zrušiť"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    auto *all = new QPushButton(QStringLiteral("Všetky"), this);
    all->setObjectName(QStringLiteral("vsetky"));
    auto *none = new QPushButton(QStringLiteral("Žiadny"), this);
    none->setObjectName(QStringLiteral("ziadny"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(all, &QPushButton::clicked, this, &TfDefinovanieStlpcov::checkAll);
    connect(none, &QPushButton::clicked, this, &TfDefinovanieStlpcov::uncheckAll);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Stĺpce"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Viditeľnosť"), this), 0, 1);
    grid->addWidget(values_, 1, 0);
    grid->addWidget(checks_, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    resize(560, 420);
}

void TfDefinovanieStlpcov::setColumns(const QList<Column> &columns)
{
    // Rows are resized and refilled in place, while the check list is rebuilt from empty.
    values_->setRowCount(int(columns.size()));
    checks_->clear();
    for (int i = 0; i < columns.size(); ++i) {
        auto *key = new QTableWidgetItem(columns[i].field);
        // Only the title column can be edited; the field name stays fixed.
        key->setFlags(key->flags() & ~Qt::ItemIsEditable);
        values_->setItem(i, 0, key);
        values_->setItem(i, 1, new QTableWidgetItem(columns[i].caption));
        // The check item's text is the field name, at the same index as its table row.
        auto *item = new QListWidgetItem(columns[i].field, checks_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(columns[i].visible ? Qt::Checked : Qt::Unchecked);
    }
}

QString TfDefinovanieStlpcov::captionFor(const QString &field, const QString &fallback) const
{
    // The first row with that field wins; a row whose title cell is missing yields an empty
    // string, not the fallback.
    for (int r = 0; r < values_->rowCount(); ++r)
        if (values_->item(r, 0) && values_->item(r, 0)->text() == field)
            return values_->item(r, 1) ? values_->item(r, 1)->text() : QString();
    return fallback;
}

bool TfDefinovanieStlpcov::columnVisible(int index) const
{
    // An index out of range gives no item and reads as hidden.
    const QListWidgetItem *item = checks_->item(index);
    return item && item->checkState() == Qt::Checked;
}

void TfDefinovanieStlpcov::setColumnVisible(int index, bool visible)
{
    // An index out of range is ignored.
    if (QListWidgetItem *item = checks_->item(index)) item->setCheckState(visible ? Qt::Checked : Qt::Unchecked);
}

void TfDefinovanieStlpcov::setCaption(int row, const QString &caption)
{
    // Writes column 1 only; an out-of-range row is ignored.
    if (QTableWidgetItem *item = values_->item(row, 1)) item->setText(caption);
}

int TfDefinovanieStlpcov::count() const { return checks_->count(); }

void TfDefinovanieStlpcov::checkAll()
{
    // Ticks every column, the same as checking each box by hand.
    for (int i = 0; i < checks_->count(); ++i) checks_->item(i)->setCheckState(Qt::Checked);
}

void TfDefinovanieStlpcov::uncheckAll()
{
    // Unticks every column, so the grid shows none of them.
    for (int i = 0; i < checks_->count(); ++i) checks_->item(i)->setCheckState(Qt::Unchecked);
}

}  // namespace velmora
