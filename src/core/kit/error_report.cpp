/*
 * Builds the error report window and the mailto message it hands on. error_report_lines formats
 * the four labelled lines, show_error_report puts them into the memo of a TfChyba, where the user
 * may edit them and add a note, and PoslatSpravuClick reads the memo back, asks the shared
 * ErrorReportSource whether the program is online and for the address, and opens the message
 * through try_open_url. install_error_report makes show_error_report the program's reportError
 * handler, and report_error_from_menu asks its question first and then opens an empty report.
 */
#include "core/kit/error_report.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

#include "core/base/interaction.h"
#include "core/kit/modal.h"

namespace velmora {

// One source for the whole program; both functions stay empty until the program sets them, and
// PoslatSpravuClick treats an empty online function as not online.
ErrorReportSource &error_report_source()
{
    static ErrorReportSource s;
    return s;
}

QStringList error_report_lines(const QString &window, const QString &label, const QString &inputs, const QString &message)
{
    // Each label is padded to eleven characters with its colon last, so the colons line up in the
    // monospace memo.
    return {QStringLiteral("  formulár: ") + window, QStringLiteral(" procedúra: ") + label, QStringLiteral("    vstupy: ") + inputs,
            QStringLiteral("text chyby: ") + message};
}

QUrl error_report_mail(const QString &address, const QStringList &lines)
{
    QString body;
    // Each line becomes its own "<p>" paragraph; an empty list gives an empty body.
    for (const QString &line : lines) body += QStringLiteral("<p>") + line + QStringLiteral("</p>");
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // Trimmed so stray spaces from the settings never enter the address; an empty address gives a
    // mailto with no recipient.
    url.setPath(address.trimmed());
    QUrlQuery query;
    // Encode everything that would end a field, so "&", "#" or "?" in an
    // error text stay inside the body.
    auto encoded = [](const QString &v) { return QString::fromLatin1(QUrl::toPercentEncoding(v)); };
    query.setQueryItems(
        {{QStringLiteral("subject"), encoded(QStringLiteral("Chybové hlásenie"))}, {QStringLiteral("body"), encoded(body)}});
    url.setQuery(query);
    return url;
}

TfChyba::TfChyba(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fChyba"));
    setWindowTitle(QStringLiteral("Formulár pre nahlásenie chyby programu Velmora"));
    label_ = new QLabel(message_text(QStringLiteral(
                            "Rozpíšte čo najpodrobnejšie detaily vzniku chyby, na akom formulári\rchyba vznikla, pri akej činnosti.")),
                        this);
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("Memo1"));
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    memo_->setFont(mono);
    send_ = new QPushButton(QStringLiteral("Poslať správu"), this);
    auto *close = new QPushButton(QStringLiteral("Zavrieť"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(send_);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(memo_);
    layout->addLayout(buttons);
    resize(560, 320);
    connect(send_, &QPushButton::clicked, this, &TfChyba::PoslatSpravuClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TfChyba::setLines(const QStringList &lines) { memo_->setPlainText(lines.join(u'\n')); }

QStringList TfChyba::lines() const
{
    const QString text = memo_->toPlainText();
    // An empty memo gives no lines at all, since splitting an empty text would give one empty
    // line.
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void TfChyba::PoslatSpravuClick()
{
    const ErrorReportSource &src = error_report_source();
    // An unset online test counts as offline: the message is shown and no mail is attempted.
    if (!(src.online && src.online())) {
        show_message_box(QStringLiteral("Počítač nie je pripojený do siete Internet.\rSystém nemôže načítať stránku."), windowTitle(),
                         kInformation);
        return;
    }
    const QString address = src.address ? src.address() : QString();
    // When no client opens, the user is told and the report stays open with its text.
    if (!try_open_url(error_report_mail(address, lines())))
        show_message_box(QStringLiteral("E-mailového klienta sa nepodarilo spustiť."), windowTitle(), kError);
}

void show_error_report(const QString &window, const QString &label, const QString &inputs, const QString &message)
{
    // The report lives on the stack; run_modal returns only when it is closed.
    TfChyba f;
    f.setLines(error_report_lines(window, label, inputs, message));
    run_modal(f);
}

void install_error_report() { interaction().reportError = show_error_report; }

void report_error_from_menu()
{
    const int answer = show_message_box(
        QStringLiteral("Táto funkcionalita vyžaduje e-mailového klienta v operačnom systéme Vášho PC.\rPokiaľ nemáte e-mail "
                       "klienta nakonfigurovaného, správa o chybe nebude odoslaná.\r\rPrajete si pokračovať?"),
        QStringLiteral("E-mail klient"), kQuestion);
    // Only "No" stops; any other answer goes on to the empty report.
    if (answer == kNo) return;
    TfChyba f;
    run_modal(f);
}

}  // namespace velmora
