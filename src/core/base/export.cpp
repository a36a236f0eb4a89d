#include "core/base/export.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "core/base/encoding.h"
#include "core/base/interaction.h"
#include "core/base/money.h"
#include "core/base/paths.h"

namespace velmora {
namespace {

const QByteArray kCrLf("\r\n");

bool is_suma(const QString &field) { return field.compare(QLatin1String("suma"), Qt::CaseInsensitive) == 0; }

// The amount as the account exports write it: the stored or shown text read
// as a number, negated for an expense. Applying the sign to the number keeps
// an already negative amount from becoming "--5,00".
QString account_amount(const QString &text, bool expense)
{
    const Money m = Money::parse(text);
    return (expense ? -m : m).toDisplay(2);
}

QString cell_text(const ExportTable &table, int row, int column, bool account)
{
    const QStringList &values = table.rows.at(row);
    const QString text = column < values.size() ? values.at(column) : QString();
    if (account && is_suma(table.columns.at(column).field))
        return account_amount(text, row < table.expense.size() && table.expense.at(row));
    return text;
}

QString write_export(const QString &path, const QByteArray &bytes)
{
    QString error;
    if (write_file_atomically(path, bytes, &error)) return path;
    report_file_failure(path, error);
    return QString();
}

}  // namespace

QString clean_file_name(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c == QChar(0x7F))
            out.append(u'_');
        else
            out.append(c);
    }
    // "." and ".." would name the folder itself or its parent.
    if (out.isEmpty() || out == QLatin1String(".") || out == QLatin1String("..")) out = QStringLiteral("export");
    return out;
}

QString export_path(const QString &kind, const QString &baseName)
{
    return program_path(QStringLiteral("exports/") + kind + u'/' + clean_file_name(baseName) + u'.' + kind);
}

QString xml_escape(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '&')
            out += QLatin1String("&amp;");
        else if (u == '<')
            out += QLatin1String("&lt;");
        else if (u == '>')
            out += QLatin1String("&gt;");
        else if (u < 0x20 && u != '\t' && u != '\n' && u != '\r')
            continue;
        else if (u == 0xFFFE || u == 0xFFFF)
            continue;
        else
            out.append(c);
    }
    return out;
}

QString xml_element_name(const QString &field)
{
    QString name = field.toUpper();
    for (QChar &c : name) {
        const bool ok = c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.';
        if (!ok) c = u'_';
    }
    if (name.isEmpty() || name.front().isDigit() || name.front() == u'-' || name.front() == u'.') name.prepend(u'_');
    return name;
}

QString csv_value(const QString &text)
{
    if (!text.contains(u';') && !text.contains(u'"') && !text.contains(u'\r') && !text.contains(u'\n')) return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

QByteArray grid_xml_bytes(const QString &baseName, const ExportTable &table, bool account)
{
    const auto enc = [](const QString &s) { return to_windows1250(s, Unmappable::XmlCharRef); };
    QStringList names;
    for (const ExportColumn &c : table.columns) names.append(xml_element_name(c.field));
    const QString root = xml_element_name(baseName);

    QByteArray out;
    out += "<?xml version=\"1.0\" encoding=\"windows-1250\" standalone=\"yes\"?>" + kCrLf;
    out += enc(u'<' + root + u'>') + kCrLf;
    for (int r = 0; r < table.rows.size(); ++r) {
        out += "<DATA>" + kCrLf;
        for (int c = 0; c < table.columns.size(); ++c) {
            const QString &n = names.at(c);
            out += enc(u'<' + n + u'>' + xml_escape(cell_text(table, r, c, account)) + QLatin1String("</") + n + u'>');
            out += kCrLf;
        }
        out += "</DATA>" + kCrLf;
    }
    out += enc(QLatin1String("</") + root + u'>') + kCrLf;
    return out;
}

QByteArray grid_csv_bytes(const ExportTable &table, bool account)
{
    QByteArray out;
    QString line;
    for (const ExportColumn &c : table.columns) line += csv_value(c.caption) + u';';
    out += to_windows1250(line) + kCrLf;
    for (int r = 0; r < table.rows.size(); ++r) {
        line.clear();
        for (int c = 0; c < table.columns.size(); ++c) line += csv_value(cell_text(table, r, c, account)) + u';';
        out += to_windows1250(line) + kCrLf;
    }
    return out;
}

QString export_grid_xml(const QString &baseName, const ExportTable &table)
{
    return write_export(export_path(QStringLiteral("xml"), baseName), grid_xml_bytes(baseName, table));
}

QString export_grid_csv(const QString &baseName, const ExportTable &table)
{
    return write_export(export_path(QStringLiteral("csv"), baseName), grid_csv_bytes(table));
}

QString export_account_xml(const QString &baseName, const ExportTable &table)
{
    return write_export(export_path(QStringLiteral("xml"), baseName), grid_xml_bytes(baseName, table, true));
}

QString export_account_csv(const QString &baseName, const ExportTable &table)
{
    return write_export(export_path(QStringLiteral("csv"), baseName), grid_csv_bytes(table, true));
}

bool write_file_atomically(const QString &path, const QByteArray &bytes, QString *error)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        if (error) *error = QStringLiteral("Priečinok %1 sa nepodarilo vytvoriť.").arg(info.absolutePath());
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        if (error) *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

void report_file_failure(const QString &path, const QString &error)
{
    show_message_box(QStringLiteral("Súbor sa nepodarilo zapísať:\r") + path + u'\r' + error, QStringLiteral("Chyba"), kError);
}

}  // namespace velmora
