/*
 * Builds the statistics dialogs and the functions that open them. In Td_statistika the user ticks
 * statistics and a period. open_general_statistics passes the ticked indexes and the period to
 * run_statistics and shows the returned protocol in Td_protokol only when it has titles.
 * Td_statistika_1 and Td_statistika_2 fill read-only grids with counts from daj_pocet and
 * daj_cislo. The helpers in the anonymous namespace make buttons, widen the protocol lists to
 * their widest line, and lay out the count grids before resizing them to their filled contents.
 * Each opener runs its dialog modally as a local object.
 */
#include "flights/widgets/statistika.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "aircraft/aircraft_list.h"
#include "core/base/interaction.h"
#include "core/base/value_texts.h"
#include "core/kit/calendar.h"
#include "core/kit/modal.h"
#include "core/kit/speed_button.h"
#include "core/settings/settings.h"
#include "members/member_list.h"

namespace velmora {
namespace {

// checkField shows this when a period edit holds text that is_valid_date_text rejects; the \r
// splits it into two lines.
const QString kNotADate = QStringLiteral("Zadaná hodnota nie je dátumom.\rZadajte dátum v tvare d.m.rrrr, prosím.");

// autoDefault is off, so inside a QDialog a focused button does not become the default button that
// Enter would press.
QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// A list of the protocol is at least as wide as its widest line, with room
// for the vertical scroll bar when the lines outgrow the height: unwrapped,
// a status such as " - CHYBA (štatistiku sa nepodarilo spracovať)" would
// otherwise be cut at the list's edge.
void fit_widest_line(QPlainTextEdit *memo)
{
    // Only unwrapped text makes this sum right, so Td_protokol sets NoWrap before calling it.
    const QFontMetrics metrics(memo->font());
    int widest = 0;
    for (const QString &line : memo->toPlainText().split(u'\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
    // documentMargin is fractional; rounding it up keeps the last pixel of a line from being
    // clipped.
    const int margin = int(std::ceil(memo->document()->documentMargin()));
    const int scrollBar = memo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, memo);
    // Example: a widest line of 300 px, margin 4, cursor 1, frame 1 and scroll bar 16 gives 300 +
    // 8 + 1 + 2 + 16 = 327 px.
    memo->setMinimumWidth(widest + 2 * margin + memo->cursorWidth() + 2 * memo->frameWidth() + scrollBar);
}

// A read-only grid with its first row and column as titles and the
// "Zrušiť" button centred below it.
QTableWidget *counts_grid(QDialog *dialog, int columns, int rows, const QList<int> &widths, QLabel *heading)
{
    // widths must hold at least columns entries, since widths[c] is read for each column.
    auto *grid = new QTableWidget(rows, columns, dialog);
    grid->setObjectName(QStringLiteral("StringGrid1"));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    int width = 0;
    for (int c = 0; c < columns; ++c) {
        grid->setColumnWidth(c, widths[c]);
        width += widths[c];
    }
    for (int r = 0; r < rows; ++r) grid->setRowHeight(r, 20);
    // Rows start 20 px high. The fixed 4 px covers the frame only until fit_counts_grid replaces
    // it with the measured frame width.
    grid->setMinimumSize(width + 4, rows * 20 + 4);
    auto *close = button(dialog, "Button1", QStringLiteral("Zrušiť"));
    // The only button rejects, so these dialogs never return Accepted, and their openers ignore
    // the result.
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(dialog);
    if (heading) layout->addWidget(heading);
    layout->addWidget(grid);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    return grid;
}

// Once filled: every column as wide as its widest text, the given width
// the least, and the grid wide and tall enough to show them all unscrolled.
void fit_counts_grid(QTableWidget *grid, const QList<int> &widths)
{
    grid->resizeColumnsToContents();
    grid->resizeRowsToContents();
    int width = 0, height = 0;
    for (int c = 0; c < grid->columnCount(); ++c) {
        // Content can widen a column past its given width but never narrow it. Example: a content
        // width of 620 against a given 550 keeps 620; a content width of 30 against a given 50
        // becomes 50.
        grid->setColumnWidth(c, std::max(grid->columnWidth(c), widths[c]));
        width += grid->columnWidth(c);
    }
    for (int r = 0; r < grid->rowCount(); ++r) {
        // The same rule holds for rows, with 20 px as the least height.
        grid->setRowHeight(r, std::max(grid->rowHeight(r), 20));
        height += grid->rowHeight(r);
    }
    const int frame = 2 * grid->frameWidth();
    grid->setMinimumSize(width + frame, height + frame);
}

void set_cell(QTableWidget *grid, int row, int column, const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    // Row 0 and column 0 hold the titles, so their cells are bold.
    if (row == 0 || column == 0) {
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
    }
    grid->setItem(row, column, item);
}

}  // namespace

Td_statistika::Td_statistika(QWidget *parent) : EntryDialog(parent)
{
    setObjectName(QStringLiteral("d_statistika"));
    setWindowTitle(QStringLiteral("Vybrať štatistiku"));
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    // Rows keep the order of statistic_titles, and ticked() reports positions in that order, so
    // run_statistics receives indexes into that same list.
    for (const QString &t : statistic_titles()) {
        auto *item = new QListWidgetItem(t, CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Every statistic in view at once, whole: the list never opens scrolled.
    const int frame = 2 * CheckListBox1->frameWidth();
    // The height assumes every row is as high as the first.
    CheckListBox1->setMinimumSize(CheckListBox1->sizeHintForColumn(0) + frame,
                                  CheckListBox1->sizeHintForRow(0) * CheckListBox1->count() + frame);
    // Made in the order they stand, which Tab and Enter follow: the list,
    // its two buttons under it, the period, then OK and cancel.
    addField(CheckListBox1);
    allButton = button(this, "Button1", QStringLiteral("Všetky"));
    noneButton = button(this, "Button2", QStringLiteral("Žiadny"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    addField(Edit1, EntryKeys::Date);
    addField(Edit2, EntryKeys::Date);
    fromButton = speed_button<QPushButton>(this, QStringLiteral("..."));
    fromButton->setObjectName(QStringLiteral("Button6"));
    toButton = speed_button<QPushButton>(this, QStringLiteral("..."));
    toButton->setObjectName(QStringLiteral("Button7"));
    wholeButton = button(this, "Button5", QStringLiteral("štatistika celkovo"));
    okButton = button(this, "Button3", QStringLiteral("OK"));
    cancelButton = button(this, "Button4", QStringLiteral("Zrušiť"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Najviac = zoradenie od najvyššieho po najnižší."), this));
    layout->addWidget(CheckListBox1);
    auto *ticks = new QHBoxLayout;
    ticks->addWidget(allButton);
    ticks->addWidget(noneButton);
    ticks->addStretch();
    layout->addLayout(ticks);
    layout->addWidget(new QLabel(QStringLiteral("Ponechajte nevyplnené, ak chcete štatistiku celkom."), this));
    layout->addWidget(new QLabel(QStringLiteral("spracovať štatistiku za obdobie"), this));
    auto *period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("od"), this));
    period->addWidget(Edit1);
    period->addWidget(fromButton);
    period->addWidget(new QLabel(QStringLiteral("do"), this));
    period->addWidget(Edit2);
    period->addWidget(toButton);
    period->addWidget(wholeButton);
    layout->addLayout(period);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);

    // One lambda serves both "Všetky" and "Žiadny"; only the state it sets differs.
    auto tickAll = [this](Qt::CheckState state) {
        for (int i = 0; i < CheckListBox1->count(); ++i) CheckListBox1->item(i)->setCheckState(state);
    };
    connect(allButton, &QPushButton::clicked, this, [tickAll] { tickAll(Qt::Checked); });
    connect(noneButton, &QPushButton::clicked, this, [tickAll] { tickAll(Qt::Unchecked); });
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(wholeButton, &QPushButton::clicked, this, [this] {
        Edit1->clear();
        Edit2->clear();
    });
    // A click makes its item current, so this enables OK. OK starts enabled, and only this
    // connection changes its state.
    connect(CheckListBox1, &QListWidget::itemClicked, this, [this] { okButton->setEnabled(CheckListBox1->currentItem() != nullptr); });
    // Each date button is paired with its own edit. A picker that returns empty text leaves that
    // edit unchanged, and guarded wraps the call under the name "kalendar".
    for (auto [b, edit] : {std::pair{fromButton, Edit1}, std::pair{toButton, Edit2}})
        connect(b, &QPushButton::clicked, this, [this, edit] {
            guarded(QStringLiteral("kalendar"), [&] {
                const QString picked = pick_date(this);
                if (!picked.isEmpty()) edit->setText(picked);
            });
        });
}

void Td_statistika::firstShow()
{
    // The default period comes from default_statistics_period for today's date, so the dialog
    // opens with both ends filled rather than open.
    const StatisticsPeriod p = default_statistics_period(current_date());
    Edit1->setText(format_date(p.from));
    Edit2->setText(format_date(p.to));
    // The calendar buttons appear only when the pomocne_tlacidla setting is on.
    fromButton->setVisible(settings().pomocne_tlacidla);
    toButton->setVisible(settings().pomocne_tlacidla);
    CheckListBox1->setFocus();
}

bool Td_statistika::checkField(QWidget *field)
{
    // Only line edits are checked here; the check list, or any other field, always passes.
    auto *edit = qobject_cast<QLineEdit *>(field);
    if (!edit || is_valid_date_text(edit->text())) return true;
    message(kNotADate);
    return false;
}

bool Td_statistika::closingChecks()
{
    // The start date is checked before the end date. The first one that fails has already shown
    // kNotADate, gets the focus back and keeps the dialog open.
    for (QLineEdit *edit : {Edit1, Edit2})
        if (!checkField(edit)) {
            refocus(edit);
            return false;
        }
    return true;
}

QList<int> Td_statistika::ticked() const
{
    // The result is empty when nothing is ticked, and it is ascending because the rows are walked
    // from the top.
    QList<int> out;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked) out << i;
    return out;
}

// An empty edit leaves its end of the period open ("štatistika celkovo"
// empties both); the parser would give its stand-in date for it.
StatisticsPeriod Td_statistika::period() const
{
    // The emptiness test uses trimmed text, so an edit holding only spaces also leaves its end
    // open instead of reaching the parser.
    const auto end = [](const QLineEdit *edit) { return edit->text().trimmed().isEmpty() ? QDate() : parse_date_text(edit->text()); };
    return {end(Edit1), end(Edit2)};
}

Td_protokol::Td_protokol(const StatisticsProtocol &protocol, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("d_protokol"));
    setWindowTitle(QStringLiteral("Protokol štatistiky"));
    // The titles and the statuses go into two lists, one entry per line, which stand side by side
    // with their widths in a 2 to 1 ratio.
    Memo1 = new QPlainTextEdit(protocol.titles.join(u'\n'), this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo2 = new QPlainTextEdit(protocol.statuses.join(u'\n'), this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    for (QPlainTextEdit *m : {Memo1, Memo2}) {
        m->setReadOnly(true);
        m->setLineWrapMode(QPlainTextEdit::NoWrap);
        fit_widest_line(m);
    }
    auto *close = button(this, "Button1", QStringLiteral("Zavrieť"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral(" Spracované štatistické súbory sa nachádzajú v podadresári EXPORTS programu Velmora"), this));
    auto *memos = new QHBoxLayout;
    memos->addWidget(Memo1, 2);
    memos->addWidget(Memo2, 1);
    layout->addLayout(memos);
    layout->addWidget(close, 0, Qt::AlignRight);
    // 800 by 400 is only the starting size; the minimum widths set by fit_widest_line can make the
    // dialog wider.
    resize(800, 400);
}

Td_statistika_1::Td_statistika_1(const Db &db, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("d_statistika_1"));
    setWindowTitle(QStringLiteral("Počet členov"));
    auto *heading = new QLabel(QStringLiteral("  Ž - žiaci, P - piloti, I - piloti-inštruktori"), this);
    // Five widths for five columns; the first, 550 px, leaves room for the long row titles.
    const QList<int> widths{550, 50, 40, 40, 60};
    StringGrid1 = counts_grid(this, 5, 5, widths, heading);
    const QStringList columns = {QStringLiteral("Celkový prehľad členov ZOČ"), QStringLiteral("Celkom"), QStringLiteral("Muži"),
                                 QStringLiteral("Ženy"), QStringLiteral("Juniori")};
    const QString section = QStringLiteral("Celkový prehľad (úsek %1 lietania) - počet lietajúcich členov (Ž, P, I)");
    const QStringList rows = {QStringLiteral("Počet členov ZOČ"), section.arg(QStringLiteral("motorového")),
                              section.arg(QStringLiteral("bezmotorového")), section.arg(QStringLiteral("balónového"))};
    for (int c = 0; c < 5; ++c) set_cell(StringGrid1, 0, c, columns[c]);
    for (int r = 1; r < 5; ++r) {
        set_cell(StringGrid1, r, 0, rows[r - 1]);
        // Row r and column c read count 4*(r-1)+c. Row 1 reads counts 1 to 4, row 2 reads 5 to 8,
        // and row 4 column 4 reads 16.
        for (int c = 1; c < 5; ++c) set_cell(StringGrid1, r, c, QString::number(daj_pocet(db, 4 * (r - 1) + c)));
    }
    fit_counts_grid(StringGrid1, widths);
}

Td_statistika_2::Td_statistika_2(const Db &db, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("d_statistika_2"));
    setWindowTitle(QStringLiteral("Počet lietadiel"));
    const QList<int> widths{400, 50, 135};
    // There is no heading label, so the grid is the first widget in the layout.
    StringGrid1 = counts_grid(this, 3, 7, widths, nullptr);
    const QStringList rows = {QStringLiteral("Letecký park"),
                              QStringLiteral("Letúne"),
                              QStringLiteral("Vrtuľníky"),
                              QStringLiteral("Vetrone"),
                              QStringLiteral("TMG (turistické motorové vetrone - L 13 SW, SE...)"),
                              QStringLiteral("ULLA (ultraľahké letúne aerodynamicky riadené)"),
                              QStringLiteral("Voľné balóny")};
    for (int r = 0; r < 7; ++r) set_cell(StringGrid1, r, 0, rows[r]);
    set_cell(StringGrid1, 0, 1, QStringLiteral("Spolu"));
    set_cell(StringGrid1, 0, 2, QStringLiteral("Z toho akrobatické"));
    // Rows 1 to 3 have a count and an aerobatic count, the others only a count.
    int n = 1;
    for (int r = 1; r < 7; ++r) {
        set_cell(StringGrid1, r, 1, QString::number(daj_cislo(db, n++)));
        set_cell(StringGrid1, r, 2, r <= 3 ? QString::number(daj_cislo(db, n++)) : QString());
    }
    fit_counts_grid(StringGrid1, widths);
}

void open_general_statistics(const Db &db, QWidget *parent)
{
    Td_statistika choice(parent);
    // Cancelling the choice runs nothing.
    if (run_modal(choice) != QDialog::Accepted) return;
    // The auto_spustanie_tlace setting is passed through to run_statistics unchanged.
    const StatisticsProtocol protocol = run_statistics(db, choice.ticked(), choice.period(), settings().auto_spustanie_tlace);
    // No protocol window appears when the protocol has no titles.
    if (protocol.titles.isEmpty()) return;
    Td_protokol shown(protocol, parent);
    run_modal(shown);
}

void open_member_counts(const Db &db, QWidget *parent)
{
    Td_statistika_1 dialog(db, parent);
    run_modal(dialog);
}

void open_aircraft_counts(const Db &db, QWidget *parent)
{
    Td_statistika_2 dialog(db, parent);
    run_modal(dialog);
}

}  // namespace velmora
