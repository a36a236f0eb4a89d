#pragma once
// A grid as its user meets it: a column resized by dragging its title's
// edge, and whether a cell shows its text whole or cut to "…". Header-only,
// for the window tests.
#include <QFontMetricsF>
#include <QHeaderView>
#include <QModelIndex>
#include <QStyle>
#include <QTableView>
#include <QTest>

namespace velmora::test {

// Drags the right edge of the column's title until the column is width
// pixels wide, as a user resizes it. The grid must be shown.
inline void drag_column_width(QTableView *grid, int column, int width)
{
    QHeaderView *header = grid->horizontalHeader();
    QWidget *area = header->viewport();
    const int edge = header->sectionViewportPosition(column) + header->sectionSize(column) - 1;
    const int y = header->height() / 2;
    const QPoint to(edge + width - header->sectionSize(column), y);
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(edge, y));
    QTest::mouseMove(area, to);
    QTest::mouseRelease(area, Qt::LeftButton, {}, to);
}

// Whether the cell's text fits the room the item delegate draws it in:
// the cell without the grid line, less the text margins on both sides.
inline bool cell_shows_whole(const QTableView *grid, const QModelIndex &index)
{
    const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const QVariant font = index.data(Qt::FontRole);
    const QFontMetricsF metrics(font.isValid() ? font.value<QFont>() : grid->font());
    return metrics.horizontalAdvance(index.data().toString()) <= grid->visualRect(index).width() - 2 * margin;
}

}  // namespace velmora::test
