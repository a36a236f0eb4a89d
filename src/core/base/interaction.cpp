/*
 * Routes every message, question, file choice, URL opening, clock reading and random draw through
 * the function objects of one static Interaction. When none is installed, it falls back to fixed
 * answers, the system clock or Qt's global generator. Message box results are normalised here, so
 * callers see only the answers each kind allows.
 */
#include "core/base/interaction.h"

#include <QRandomGenerator>
#include <QUrlQuery>

namespace velmora {

Interaction &interaction()
{
    static Interaction hooks;
    return hooks;
}

QString message_text(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The order matters: CR LF is replaced first, so "a\r\nb" gets one line break, not two.
    t.replace(u'\r', u'\n');
    return t;
}

int show_message_box(const QString &text, const QString &caption, int kind)
{
    // A kind outside 1..5 never reaches the installed box.
    if (kind < kQuestion || kind > kYesNoCancel) return kNone;
    int answer = kNone;
    if (interaction().messageBox) answer = interaction().messageBox(text, caption, kind);
    switch (kind) {
        case kQuestion:
            return answer == kYes ? kYes : kNo;
        case kOkCancel:
            return answer == kOk ? kOk : kCancel;
        case kYesNoCancel:
            // Any answer other than yes or no, including kNone from a missing hook, counts as
            // cancel.
            return answer == kYes || answer == kNo ? answer : kCancel;
        default:
            return kNone;
    }
}

void report_error(const QString &window, const QString &label, const QString &inputs, const QString &message)
{
    if (interaction().reportError) interaction().reportError(window, label, inputs, message);
}

QString choose_file(const FileRequest &request) { return interaction().chooseFile ? interaction().chooseFile(request) : QString(); }

std::optional<QString> ask_password(const QString &caption, const QString &prompt)
{
    return interaction().askPassword ? interaction().askPassword(caption, prompt) : std::nullopt;
}

bool try_open_url(const QUrl &url) { return interaction().openUrl ? interaction().openUrl(url) : false; }

QString url_not_opened_text(const QUrl &url)
{
    if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("Odkaz sa nepodarilo otvoriť.\rAdresa: ") + url.toDisplayString();
    // The recipients, as a user would type them into a mail program.
    QStringList addresses{url.path(QUrl::FullyDecoded)};
    const QUrlQuery query(url);
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
        if (key.compare(QLatin1String("cc"), Qt::CaseInsensitive) == 0 || key.compare(QLatin1String("bcc"), Qt::CaseInsensitive) == 0)
            addresses << value;
    addresses.removeAll(QString());
    return QStringLiteral("E-mailového klienta sa nepodarilo spustiť.\rAdresa: ") + addresses.join(QStringLiteral("; "));
}

bool open_url(const QUrl &url)
{
    if (try_open_url(url)) return true;
    show_message_box(url_not_opened_text(url), QStringLiteral("Velmora"), kInformation);
    return false;
}

// Tests fix the clock through the hook, and current_date derives from it too.
QDateTime current_date_time() { return interaction().now ? interaction().now() : QDateTime::currentDateTime(); }

QDate current_date() { return current_date_time().date(); }

int random_below(int bound)
{
    // A non-positive bound yields 0 without calling the hook or the generator, whose bounded()
    // needs a positive bound.
    if (bound <= 0) return 0;
    return interaction().random ? interaction().random(bound) : int(QRandomGenerator::global()->bounded(bound));
}

}  // namespace velmora
