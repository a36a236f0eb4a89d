/*
 * Keeps at most one help window through a guarded pointer. show_help creates it under owner when
 * none exists, replaces its text and shows it; closing it frees it, so the next call builds a new
 * one.
 */
#include "core/kit/help_window.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace velmora {
namespace {
QPointer<Td_help> &instance()
{
    // QPointer turns null when the window is deleted on close, so a closed window is never reused.
    static QPointer<Td_help> window;
    return window;
}
}  // namespace

Td_help::Td_help(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("d_help"));
    setWindowTitle(QStringLiteral("Pomocník"));
    setAttribute(Qt::WA_DeleteOnClose);
    memo_ = new QPlainTextEdit(this);
    memo_->setReadOnly(true);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memo_);
    resize(300, 400);
}

void Td_help::setLines(const QStringList &lines) { memo_->setPlainText(lines.join(u'\n')); }

Td_help *show_help(const QStringList &lines, QWidget *owner)
{
    if (!instance()) instance() = new Td_help(owner);
    instance()->setLines(lines);
    instance()->show();
    return instance();
}

Td_help *help_window() { return instance(); }

void close_help()
{
    if (instance()) instance()->close();
}

}  // namespace velmora
