/*
 * Builds XML and CSV exports from display texts and writes them through a temporary file that
 * takes the final name only on commit. ExportLayout precomputes a format's head, tail and
 * per-column tag bytes. table_bytes uses it for a whole table in memory, and ExportWriter uses it
 * for rows streamed through StreamedFile. StreamedFile keeps the first failure in error_ and
 * writes nothing after it, so commit reports that failure. A failed export is reported to the user
 * and yields an empty path.
 */
#include "core/base/export.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#include "core/base/encoding.h"
#include "core/base/interaction.h"
#include "core/base/money.h"
#include "core/base/paths.h"

namespace velmora {
namespace {

const QByteArray kCrLf("\r\n");

// Case-insensitive, so "SUMA" or "Suma" also selects the amount column.
bool is_suma(const QString &field) { return field.compare(QLatin1String("suma"), Qt::CaseInsensitive) == 0; }

// The amount as the account exports write it: the stored or shown text read
// as a number, negated for an expense. Applying the sign to the number keeps
// an already negative amount from becoming "--5,00".
QString account_amount(const QString &text, bool expense)
{
    const Money m = Money::parse(text);
    // For example, "5,00" with expense gives "-5,00", and "-5,00" with expense gives "5,00".
    return (expense ? -m : m).toDisplay(2);
}

// The export's path once its file is complete; otherwise the user is told.
QString commit_export(const QString &path, StreamedFile &file)
{
    QString error;
    if (file.commit(&error)) return path;
    report_file_failure(path, error);
    return QString();
}

QString write_export(const QString &path, const QByteArray &bytes)
{
    StreamedFile file(path);
    file.buffer() = bytes;
    return commit_export(path, file);
}

}  // namespace

QString clean_file_name(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        // Each separator and control character becomes "_", so "a/b\c" gives "a_b_c"; other
        // characters, dots included, are kept.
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
    // For example, kind "xml" and name "zoznam" give exports/xml/zoznam.xml under program_path.
    return program_path(QStringLiteral("exports/") + kind + u'/' + clean_file_name(baseName) + u'.' + kind);
}

QString xml_escape(const QString &text)
{
    // Most values hold nothing to escape or drop: they are kept as they are.
    const auto plain = [](QChar c) {
        const char16_t u = c.unicode();
        // A character at or above 0x20 is plain unless it is one of the three markup signs or
        // U+FFFE/U+FFFF; below 0x20, only tab, line feed and carriage return are plain.
        return u >= 0x20 ? u != '&' && u != '<' && u != '>' && u != 0xFFFE && u != 0xFFFF : u == '\t' || u == '\n' || u == '\r';
    };
    if (std::all_of(text.cbegin(), text.cend(), plain)) return text;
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
    // A name may not start with a digit, "-" or ".", and an empty field would give an empty tag,
    // so "_" goes in front: "1a" becomes "_1A".
    if (name.isEmpty() || name.front().isDigit() || name.front() == u'-' || name.front() == u'.') name.prepend(u'_');
    return name;
}

QString csv_value(const QString &text)
{
    const auto special = [](QChar c) { return c == u';' || c == u'"' || c == u'\r' || c == u'\n'; };
    // For example, the text 5;6 is written inside quotes, and any quote within it is doubled.
    if (std::none_of(text.cbegin(), text.cend(), special)) return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

// How one export lays out its rows: the bytes around each value are built once.
class ExportLayout {
public:
    // suma_ holds one flag per column and is true only in account exports; its size sets how many
    // values each row writes.
    ExportLayout(ExportWriter::Format format, const QString &baseName, const QList<ExportColumn> &columns, bool account) : format_(format)
    {
        for (const ExportColumn &c : columns) suma_.append(account && is_suma(c.field));
        if (format == ExportWriter::Format::Csv) {
            // Every caption, the last one included, is followed by ";" before CR LF.
            for (const ExportColumn &c : columns) append_windows1250(head_, csv_value(c.caption), Unmappable::QuestionMark, ';');
            head_ += kCrLf;
            return;
        }
        // Tags carry character references for characters outside windows-1250, so element names
        // written in any script stay in the file.
        const auto enc = [](const QString &s) { return to_windows1250(s, Unmappable::XmlCharRef); };
        for (const ExportColumn &c : columns) {
            const QString n = xml_element_name(c.field);
            open_.append(enc(u'<' + n + u'>'));
            close_.append(enc(QLatin1String("</") + n + u'>') + kCrLf);
        }
        const QString root = xml_element_name(baseName);
        head_ = "<?xml version=\"1.0\" encoding=\"windows-1250\" standalone=\"yes\"?>" + kCrLf;
        head_ += enc(u'<' + root + u'>') + kCrLf;
        tail_ = enc(QLatin1String("</") + root + u'>') + kCrLf;
    }

    const QByteArray &head() const { return head_; }
    const QByteArray &tail() const { return tail_; }

    // Appends one row: in XML a DATA element with one element per column, in CSV each value
    // followed by ";" and then CR LF. Missing texts count as empty; texts beyond the column count
    // are ignored.
    void row(QByteArray &out, const QStringList &texts, bool expense) const
    {
        static const QString none;
        static const QByteArray dataOpen = "<DATA>" + kCrLf, dataClose = "</DATA>" + kCrLf;
        const bool xml = format_ == ExportWriter::Format::Xml;
        if (xml) out += dataOpen;
        for (qsizetype c = 0; c < suma_.size(); ++c) {
            const QString &given = c < texts.size() ? texts.at(c) : none;
            // In a suma column the given text is replaced by the signed amount; other columns keep
            // the given text by reference, without a copy.
            const QString amount = suma_[c] ? account_amount(given, expense) : QString();
            const QString &text = suma_[c] ? amount : given;
            if (xml) {
                out += open_[c];
                append_windows1250(out, xml_escape(text), Unmappable::XmlCharRef);
                out += close_[c];
            } else {
                append_windows1250(out, csv_value(text), Unmappable::QuestionMark, ';');
            }
        }
        out += xml ? dataClose : kCrLf;
    }

private:
    ExportWriter::Format format_;
    QList<bool> suma_;
    QList<QByteArray> open_, close_;
    QByteArray head_, tail_;
};

namespace {

QByteArray table_bytes(ExportWriter::Format format, const QString &baseName, const ExportTable &table, bool account)
{
    const ExportLayout layout(format, baseName, table.columns, account);
    QByteArray out = layout.head();
    // Rows beyond the end of the expense list count as income.
    for (qsizetype r = 0; r < table.rows.size(); ++r) layout.row(out, table.rows.at(r), r < table.expense.size() && table.expense.at(r));
    out += layout.tail();
    return out;
}

}  // namespace

QByteArray grid_xml_bytes(const QString &baseName, const ExportTable &table, bool account)
{
    return table_bytes(ExportWriter::Format::Xml, baseName, table, account);
}

QByteArray grid_csv_bytes(const ExportTable &table, bool account)
{
    return table_bytes(ExportWriter::Format::Csv, QString(), table, account);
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
    StreamedFile file(path);
    file.buffer() = bytes;
    return file.commit(error);
}

StreamedFile::StreamedFile(const QString &path)
{
    const QFileInfo info(path);
    // On a failure here file_ stays null and error_ is set; flush and commit test error_ before
    // touching file_.
    if (!QDir().mkpath(info.absolutePath())) {
        error_ = QStringLiteral("Priečinok %1 sa nepodarilo vytvoriť.").arg(info.absolutePath());
        return;
    }
    file_ = std::make_unique<QSaveFile>(path);
    if (!file_->open(QIODevice::WriteOnly)) error_ = file_->errorString();
}

// An uncommitted QSaveFile removes its temporary file.
StreamedFile::~StreamedFile() = default;

void StreamedFile::flush()
{
    // After the first failure nothing more is written, and commit skips the final rename; the
    // buffer is still emptied, so memory stays bounded.
    if (error_.isEmpty() && file_->write(buffer_) != buffer_.size()) {
        error_ = file_->errorString();
        file_->cancelWriting();
    }
    buffer_.resize(0);  // keeps the piece's memory for the next one
}

bool StreamedFile::commit(QString *error)
{
    flush();
    // commit always flushes first, so the tail that finish appends reaches the file.
    if (error_.isEmpty() && !file_->commit()) error_ = file_->errorString();
    if (error) *error = error_;
    return error_.isEmpty();
}

// Members are built in declaration order, so path_ exists before file_ opens it; the file and its
// folder are created already at construction.
ExportWriter::ExportWriter(Format format, const QString &baseName, const QList<ExportColumn> &columns, bool account)
    : layout_(std::make_unique<ExportLayout>(format, baseName, columns, account)),
      path_(export_path(format == Format::Xml ? QStringLiteral("xml") : QStringLiteral("csv"), baseName)),
      file_(path_)
{
    file_.buffer() += layout_->head();
}

ExportWriter::~ExportWriter() = default;

void ExportWriter::addRow(const QStringList &texts, bool expense)
{
    layout_->row(file_.buffer(), texts, expense);
    // Rows accumulate until the buffer holds at least kPiece bytes, and then go to the disk
    // together.
    file_.flushIfFull();
}

QString ExportWriter::finish()
{
    file_.buffer() += layout_->tail();
    return commit_export(path_, file_);
}

void report_file_failure(const QString &path, const QString &error)
{
    // The path and the reason go on separate lines.
    show_message_box(QStringLiteral("Súbor sa nepodarilo zapísať:\r") + path + u'\r' + error, QStringLiteral("Chyba"), kError);
}

}  // namespace velmora
