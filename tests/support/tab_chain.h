#pragma once
// The chain of a dialog's controls as the keyboard walks it, and the order
// of their places on screen: within each panel top to bottom, a row left to
// right. A panel is what the window's layouts make one (a group box, a
// column, a box of fields side by side): it is read whole where it stands,
// before what follows it. Header only, for the window tests.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLayout>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <algorithm>

namespace velmora::test {

// A control as the chains and the messages name it.
inline QString control_name(const QWidget *w)
{
    if (!w->objectName().isEmpty()) return w->objectName();
    if (const auto *b = qobject_cast<const QAbstractButton *>(w); b && !b->text().isEmpty()) return b->text();
    return QString::fromLatin1(w->metaObject()->className());
}

// The control that holds the focus: the edit inside a list or a spin box is
// that list or box.
inline QWidget *focused_control(QWidget *w)
{
    if (!w) return nullptr;
    if (auto *p = w->parentWidget(); p && (qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractSpinBox *>(p))) return p;
    return w;
}

// A button that Enter presses (a push or tool button, no box).
inline bool pressed_by_enter(const QWidget *w)
{
    const auto *b = qobject_cast<const QAbstractButton *>(w);
    return b && !b->isCheckable();
}

// The controls the key reaches from the first, pressed again and again
// until the focus comes round, stays or leaves the dialog, or the chain has
// its most controls. A button, which Enter would press, is left with Tab,
// as a user goes past it.
inline QList<QWidget *> key_chain(QDialog &dialog, QWidget *first, Qt::Key key, int most = 300)
{
    QList<QWidget *> chain;
    first->setFocus(Qt::OtherFocusReason);
    for (int step = 0; step < most; ++step) {
        QCoreApplication::processEvents();
        QWidget *focused = QApplication::focusWidget();
        QWidget *w = focused_control(focused);
        if (!w || w->window() != &dialog || chain.contains(w)) break;
        chain << w;
        QTest::keyClick(focused, pressed_by_enter(w) ? Qt::Key_Tab : key);
    }
    return chain;
}

namespace chain_detail {

struct Unit {
    QRect rect;                  // where it shows in the window (a panel: its controls together)
    QWidget *control = nullptr;  // a control, or a panel of
    QList<Unit> units;
};

inline QRect place(const QWidget *w, const QWidget *window) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }

inline void close_panel(Unit &panel, QList<Unit> &into)
{
    if (panel.units.isEmpty()) return;
    if (panel.units.size() == 1) {
        into << panel.units.first();
        return;
    }
    for (const Unit &u : panel.units) panel.rect |= u.rect;
    into << panel;
}

inline void collect_widget(QWidget *w, const QWidget *window, const QList<QWidget *> &controls, QSet<QWidget *> &placed, QList<Unit> &into);

inline void collect_layout(QLayout *layout, const QWidget *window, const QList<QWidget *> &controls, QSet<QWidget *> &placed,
                           QList<Unit> &into)
{
    Unit panel;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget())
            collect_widget(item->widget(), window, controls, placed, panel.units);
        else if (item->layout())
            collect_layout(item->layout(), window, controls, placed, panel.units);
    }
    close_panel(panel, into);
}

inline void collect_widget(QWidget *w, const QWidget *window, const QList<QWidget *> &controls, QSet<QWidget *> &placed, QList<Unit> &into)
{
    if (controls.contains(w)) {
        placed.insert(w);
        into << Unit{place(w, window), w, {}};
        return;
    }
    Unit panel;
    if (w->layout()) {
        collect_layout(w->layout(), window, controls, placed, panel.units);
    } else {
        for (QWidget *child : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!child->isWindow()) collect_widget(child, window, controls, placed, panel.units);
    }
    close_panel(panel, into);
}

// Units overlap in height by at least half the lower one: they stand in
// one row.
inline bool one_row(const QRect &a, const QRect &b)
{
    const int overlap = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) + 1;
    return overlap * 2 >= std::min(a.height(), b.height());
}

inline void read(QList<Unit> units, QList<QWidget *> &order)
{
    std::stable_sort(units.begin(), units.end(), [](const Unit &a, const Unit &b) { return a.rect.top() < b.rect.top(); });
    while (!units.isEmpty()) {
        QList<Unit> row{units.takeFirst()};
        for (bool grew = true; grew;) {
            grew = false;
            for (int i = 0; i < units.size(); ++i)
                if (std::any_of(row.begin(), row.end(), [&](const Unit &r) { return one_row(r.rect, units[i].rect); })) {
                    row << units.takeAt(i);
                    grew = true;
                    break;
                }
        }
        std::stable_sort(row.begin(), row.end(), [](const Unit &a, const Unit &b) {
            return a.rect.left() != b.rect.left() ? a.rect.left() < b.rect.left() : a.rect.top() < b.rect.top();
        });
        for (const Unit &u : row) {
            if (u.control)
                order << u.control;
            else
                read(u.units, order);
        }
    }
}

}  // namespace chain_detail

// The controls in the order of their places on screen (see above).
inline QList<QWidget *> screen_order(QDialog &dialog, const QList<QWidget *> &controls)
{
    QList<chain_detail::Unit> top;
    QSet<QWidget *> placed;
    chain_detail::collect_widget(&dialog, &dialog, controls, placed, top);
    // A control outside every layout stands where it shows.
    for (QWidget *w : controls)
        if (!placed.contains(w)) top << chain_detail::Unit{chain_detail::place(w, &dialog), w, {}};
    QList<QWidget *> order;
    chain_detail::read(top, order);
    return order;
}

inline QStringList control_names(const QList<QWidget *> &controls)
{
    QStringList names;
    for (const QWidget *w : controls) names << control_name(w);
    return names;
}

// The controls of the dialog the keyboard reaches: shown, enabled, taking
// the focus by Tab.
inline QList<QWidget *> reachable_controls(QDialog &dialog)
{
    QList<QWidget *> out;
    for (QWidget *w : dialog.findChildren<QWidget *>())
        if (w->window() == &dialog && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisibleTo(&dialog) &&
            !w->focusProxy())
            out << w;
    return out;
}

// The shown, active dialog's chains against the places of their controls,
// from the first control on screen: Tab visits every control in screen
// order and comes round; Enter visits them in the same order (Tab going
// past a button, which Enter would press).
// Empty when they agree, else what differs.
inline QStringList chain_out_of_screen_order(QDialog &dialog)
{
    const QString name = dialog.objectName();
    QWidget *start = focused_control(QApplication::focusWidget());
    if (!start || start->window() != &dialog)
        for (QWidget *w = dialog.nextInFocusChain(); w != &dialog; w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled() && w->isVisibleTo(&dialog) && !w->focusProxy()) {
                start = w;
                break;
            }
    if (!start || start->window() != &dialog) return {name + QStringLiteral(": no control takes the focus")};
    // Round once to know every control, then start from the first on screen.
    const QList<QWidget *> round = key_chain(dialog, start, Qt::Key_Tab);
    const QList<QWidget *> screen = screen_order(dialog, round);
    const QList<QWidget *> tab = key_chain(dialog, screen.first(), Qt::Key_Tab);
    QStringList out;
    // Tab comes round to the first: no control keeps the focus or sends it
    // back out of turn.
    if (focused_control(QApplication::focusWidget()) != screen.first())
        out << QStringLiteral("%1 Tab stays after %2").arg(name, control_name(tab.last()));
    const auto differs = [&](const QString &keyName, const QList<QWidget *> &walked, const QList<QWidget *> &expected) {
        qsizetype at = 0;
        while (at < walked.size() && at < expected.size() && walked[at] == expected[at]) ++at;
        out << QStringLiteral("%1 %2 goes %3, the screen %4 (after %5)")
                   .arg(name, keyName, control_names(walked.mid(at)).join(u' '), control_names(expected.mid(at)).join(u' '),
                        at ? control_name(walked[at - 1]) : QStringLiteral("the start"));
    };
    if (tab != screen) differs(QStringLiteral("Tab"), tab, screen);
    // Enter goes from field to field as Tab does, from the first one below
    // the page tabs (Enter does not leave them), round to them.
    qsizetype first = 0;
    while (first < screen.size() - 1 && qobject_cast<QTabBar *>(screen[first])) ++first;
    const QList<QWidget *> enter = key_chain(dialog, screen[first], Qt::Key_Return);
    const QList<QWidget *> expected = screen.mid(first) + screen.mid(0, first);
    if (enter != expected) differs(QStringLiteral("Enter"), enter, expected);
    return out;
}

// For a window whose fields are some of its controls (a list window's
// entry fields above its grid, which keeps Tab and Enter to itself): from
// the first field on screen, Tab and Enter each visit the fields in the
// order of their places and then the control that follows the last of them
// on screen. Empty when they do, else what differs.
inline QStringList fields_out_of_screen_order(QDialog &dialog, const QList<QWidget *> &fields)
{
    const QList<QWidget *> screen = screen_order(dialog, reachable_controls(dialog));
    QList<QWidget *> expected;
    for (QWidget *w : screen)
        if (fields.contains(w)) expected << w;
    if (expected.size() != fields.size()) return {dialog.objectName() + QStringLiteral(": a field is not reachable")};
    expected << screen[(screen.indexOf(expected.last()) + 1) % screen.size()];
    QStringList out;
    for (const auto &[key, keyName] : {std::pair{Qt::Key_Tab, QStringLiteral("Tab")}, std::pair{Qt::Key_Return, QStringLiteral("Enter")}}) {
        const QList<QWidget *> walked = key_chain(dialog, expected.first(), key, int(expected.size()));
        if (walked != expected)
            out << QStringLiteral("%1 %2 goes %3, the screen %4")
                       .arg(dialog.objectName(), keyName, control_names(walked).join(u' '), control_names(expected).join(u' '));
    }
    return out;
}

}  // namespace velmora::test
