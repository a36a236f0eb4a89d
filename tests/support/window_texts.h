#pragma once
// Whether a shown window's texts show whole with the font the tests run
// with: every label, button text and group title, the caption in the title
// bar, and the titles of its grid's columns. Header-only, so it needs the
// widgets only in the window tests that include it.
#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "core/kit/modal.h"
#include "core/settings/settings.h"
#include "support/club_fixtures.h"
#include "support/grid_view.h"
#include "support/modal_script.h"
#include "support/test_support.h"

namespace velmora::test {

// One line per text that does not show whole: what it is, the text, the
// size it has and the size it needs. Columns named in exempt keep the width
// their window sets on purpose.
inline QStringList clipped_texts(QWidget *window, const QStringList &exemptColumns = {})
{
    QStringList out;
    const auto clipped = [&](const QWidget *w, const QString &text, QSize has, QSize needs) {
        out << QStringLiteral("%1 %2 '%3' %4x%5 < %6x%7")
                   .arg(window->objectName(), QString::fromLatin1(w->metaObject()->className()), text)
                   .arg(has.width())
                   .arg(has.height())
                   .arg(needs.width())
                   .arg(needs.height());
    };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window)) continue;
        if (auto *l = qobject_cast<QLabel *>(w)) {
            if (l->text().isEmpty()) continue;
            const QSize needs = l->wordWrap() ? QSize(0, l->heightForWidth(l->width())) : l->sizeHint();
            if (l->width() < needs.width() || l->height() < needs.height()) clipped(l, l->text(), l->size(), needs);
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)) {
            auto *b = static_cast<QAbstractButton *>(w);
            if (b->width() < b->sizeHint().width() || b->height() < b->sizeHint().height()) clipped(b, b->text(), b->size(), b->sizeHint());
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            // Push and tool buttons: the text within the frame. (Their size
            // hints add the style's minimum widths, which some buttons are
            // given narrower on purpose, like the grid toolbar's.)
            if (b->text().isEmpty()) continue;
            const int frame = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
            const QSize needs = b->fontMetrics().size(Qt::TextShowMnemonic, b->text()) + QSize(2 * frame, 0);
            if (b->width() < needs.width() || b->height() < needs.height()) clipped(b, b->text(), b->size(), needs);
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            if (!g->title().isEmpty() && g->width() < g->minimumSizeHint().width()) clipped(g, g->title(), g->size(), g->minimumSizeHint());
        }
    }
    for (QTableView *view : window->findChildren<QTableView *>()) {
        if (!view->isVisibleTo(window) || !view->model()) continue;
        const QHeaderView *h = view->horizontalHeader();
        for (int c = 0; c < h->count(); ++c) {
            const QString title = view->model()->headerData(c, Qt::Horizontal).toString();
            if (h->isSectionHidden(c) || exemptColumns.contains(title)) continue;
            if (h->sectionSize(c) < h->sectionSizeHint(c)) clipped(h, title, QSize(h->sectionSize(c), 0), QSize(h->sectionSizeHint(c), 0));
        }
    }
    if (window->isWindow() && window->width() < caption_width(*window))
        clipped(window, window->windowTitle(), window->size(), QSize(caption_width(*window), 0));
    return out;
}

// The same for the cells of the window's cell grids (QTableWidget), whose
// titles stand in cells: each text within its cell, every column within
// the grid's view without scrolling.
inline QStringList clipped_table_widget_cells(QWidget *window)
{
    QStringList out;
    for (QTableWidget *grid : window->findChildren<QTableWidget *>()) {
        if (!grid->isVisibleTo(window)) continue;
        const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c) {
                const QTableWidgetItem *item = grid->item(r, c);
                if (!item || item->text().isEmpty()) continue;
                const QFontMetrics fm(item->font());
                const QSize needs(fm.horizontalAdvance(item->text()) + margin, fm.height());
                if (grid->columnWidth(c) < needs.width() || grid->rowHeight(r) < needs.height())
                    out << QStringLiteral("%1 cell '%2' %3x%4 < %5x%6")
                               .arg(window->objectName(), item->text())
                               .arg(grid->columnWidth(c))
                               .arg(grid->rowHeight(r))
                               .arg(needs.width())
                               .arg(needs.height());
            }
        if (grid->horizontalScrollBar()->maximum() > 0 || grid->verticalScrollBar()->maximum() > 0)
            out << QStringLiteral("%1 %2 scrolls").arg(window->objectName(), grid->objectName());
    }
    return out;
}

// The cells of a window's grids whose columns cut their texts, one line
// each: for windows whose grids show every text whole (short lists of
// registrations and code labels), not for long notes.
inline QStringList clipped_cells(QWidget *window)
{
    QStringList out;
    for (QTableView *view : window->findChildren<QTableView *>()) {
        if (!view->isVisibleTo(window) || !view->model()) continue;
        const QHeaderView *h = view->horizontalHeader();
        for (int c = 0; c < h->count(); ++c) {
            if (h->isSectionHidden(c)) continue;
            for (int r = 0; r < view->model()->rowCount(); ++r) {
                const QModelIndex i = view->model()->index(r, c);
                if (!cell_shows_whole(view, i))
                    out << QStringLiteral("%1 cell '%2' %3 < %4")
                               .arg(window->objectName(), i.data().toString())
                               .arg(view->visualRect(i).width())
                               .arg(view->sizeHintForIndex(i).width());
            }
        }
    }
    return out;
}

// Shows a window as the user would see it, then lists what is clipped: its
// texts, and with cells the texts in its grids too.
inline QStringList clipped_when_shown(QWidget *window, const QStringList &exemptColumns = {}, bool cells = false)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) return {QStringLiteral("%1 not shown").arg(window->objectName())};
    QCoreApplication::processEvents();
    return clipped_texts(window, exemptColumns) + (cells ? clipped_cells(window) : QStringList());
}

// For the life of the object every modal window is shown, what of it is
// clipped noted, and closed as with "cancel".
class ClippedTextsScript {
public:
    explicit ClippedTextsScript(const QStringList &exemptColumns = {}, bool cells = false)
        : runner_([this, exemptColumns, cells](QDialog &d) {
              opened << d.objectName();
              clipped << clipped_when_shown(&d, exemptColumns, cells);
              return int(QDialog::Rejected);
          })
    {}
    QStringList opened;   // the windows' names, in order
    QStringList clipped;  // what clipped_texts found in them

private:
    ModalScript runner_;
};

// A club as a new user meets it: a fresh club database and program folder,
// the shipped settings with every right, no help window, scripted answers,
// and every modal window shown and checked. The lists have a row to show:
// member 7 who paid a glider flight of OM-1234 (number 10, payment group 3)
// from his account.
struct WindowTextsFixture {
    // cells: the windows' grids must show every text whole too.
    explicit WindowTextsFixture(const QStringList &exemptColumns = {}, bool cells = false) : shown(exemptColumns, cells)
    {
        settings() = ProgramSettings();
        settings().zobrazit_pomoc = false;
        program_state() = ProgramState();
        add_member(db(), 7, QStringLiteral("Horák"), QStringLiteral("100.000"));
        add_aircraft(db(), 10, QStringLiteral("OM-1234"), true, false);
        add_flight(db(), leg(1, 7, 10, 40, 0, 3));
        add_payment(db(), 3, 7, QStringLiteral("12.50"), true);
    }
    const Db &db() const { return club.db(); }
    // Fails the running test with what was clipped.
    void verifyNothingClipped(const QStringList &more = {}) const
    {
        const QStringList all = shown.clipped + more;
        QVERIFY2(all.isEmpty(), qPrintable(all.join(u'\n')));
    }

    TempClubDb club;
    TempProgramDir dir;
    Script script;
    ClippedTextsScript shown;
};

}  // namespace velmora::test
