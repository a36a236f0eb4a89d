#include "core/base/interaction.h"

#include <QRandomGenerator>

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
    t.replace(u'\r', u'\n');
    return t;
}

int show_message_box(const QString &text, const QString &caption, int kind)
{
    if (kind < kQuestion || kind > kYesNoCancel) return kNone;
    int answer = kNone;
    if (interaction().messageBox) answer = interaction().messageBox(text, caption, kind);
    switch (kind) {
        case kQuestion:
            return answer == kYes ? kYes : kNo;
        case kOkCancel:
            return answer == kOk ? kOk : kCancel;
        case kYesNoCancel:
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

bool open_url(const QUrl &url) { return interaction().openUrl ? interaction().openUrl(url) : false; }

QDateTime current_date_time() { return interaction().now ? interaction().now() : QDateTime::currentDateTime(); }

QDate current_date() { return current_date_time().date(); }

int random_below(int bound)
{
    if (bound <= 0) return 0;
    return interaction().random ? interaction().random(bound) : int(QRandomGenerator::global()->bounded(bound));
}

}  // namespace velmora
