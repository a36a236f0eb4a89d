#pragma once
// The XML and CSV exports of a list: pure writers from display texts, so they
// need no grid. Files go to exports/xml and exports/csv of the program
// directory in windows-1250 with CR LF line ends; a file is replaced only once
// it is completely written.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class QSaveFile;

namespace velmora {
class ExportLayout;
}

namespace velmora {

struct ExportColumn {
    QString field;    // the query's field name (XML element name)
    QString caption;  // the column title (CSV heading)
};

// The visible columns in grid order and one list of display texts per row.
struct ExportTable {
    QList<ExportColumn> columns;
    QList<QStringList> rows;
    // Account variants only: the row's vydaj flag (an expense exports as a
    // negative amount). Missing entries count as false.
    QList<bool> expense;
};

// A file name made from data (a member number, a caption) keeps no path
// separators or control characters, so it cannot leave its folder.
QString clean_file_name(const QString &name);

// Full path of an export, e.g. export_path("xml", "zoznam_clenov").
QString export_path(const QString &kind, const QString &baseName);

// XML 1.0 character data: "&", "<", ">" escaped; characters XML cannot
// carry at all (control characters other than tab and line breaks) dropped.
QString xml_escape(const QString &text);
// An element name from a field name: upper case, characters that XML names
// cannot hold replaced by "_".
QString xml_element_name(const QString &field);
// A CSV value: quoted, with doubled quotes, only when it holds ";", a quote
// or a line break; any other value is written as it is.
QString csv_value(const QString &text);

// The file contents (windows-1250, CR LF).
QByteArray grid_xml_bytes(const QString &baseName, const ExportTable &table, bool account = false);
QByteArray grid_csv_bytes(const ExportTable &table, bool account = false);

// Write the export and return the file's path; on failure the user is told
// and "" is returned (no partial file is left behind).
QString export_grid_xml(const QString &baseName, const ExportTable &table);
QString export_grid_csv(const QString &baseName, const ExportTable &table);
// The cash-book variants: the column whose field is "suma" is written as an
// amount "0,00", negative when the row is an expense.
QString export_account_xml(const QString &baseName, const ExportTable &table);
QString export_account_csv(const QString &baseName, const ExportTable &table);

// Writes bytes to path through a temporary file; false with the reason in
// *error when it fails. Creates the folder when missing.
bool write_file_atomically(const QString &path, const QByteArray &bytes, QString *error);

// A file written as its bytes come, through a temporary file: it takes its
// name only when commit() succeeds, complete, and a failure or an object
// destroyed before commit() leaves nothing behind. Bytes appended to buffer()
// go to the disk in pieces, so a file of any length costs the same memory.
// The folder is created when missing.
class StreamedFile {
public:
    explicit StreamedFile(const QString &path);
    ~StreamedFile();
    StreamedFile(const StreamedFile &) = delete;
    StreamedFile &operator=(const StreamedFile &) = delete;
    QByteArray &buffer() { return buffer_; }
    // Call after appending: hands a full buffer to the disk.
    void flushIfFull()
    {
        if (buffer_.size() >= kPiece) flush();
    }
    // False with the reason of the first failure in *error.
    bool commit(QString *error);

    static constexpr qsizetype kPiece = 256 * 1024;

private:
    void flush();
    std::unique_ptr<QSaveFile> file_;
    QByteArray buffer_;
    QString error_;
};

// One export written as its rows come, so a list of any length is never held
// whole: the head at once, each row by addRow(), the end by finish(). With
// account, the column whose field is "suma" is written as in
// export_account_xml/csv. The bytes are those of grid_xml_bytes and
// grid_csv_bytes.
class ExportWriter {
public:
    enum class Format { Xml, Csv };
    ExportWriter(Format format, const QString &baseName, const QList<ExportColumn> &columns, bool account = false);
    ~ExportWriter();
    ExportWriter(const ExportWriter &) = delete;
    ExportWriter &operator=(const ExportWriter &) = delete;
    // texts in column order (missing ones are empty); expense: the row's vydaj.
    void addRow(const QStringList &texts, bool expense = false);
    // Writes the end and the file: its path, or "" when it failed (the user
    // has been told and no file is left behind).
    QString finish();

private:
    std::unique_ptr<ExportLayout> layout_;
    QString path_;
    StreamedFile file_;
};
// "Súbor sa nepodarilo zapísať" message for a failed export or report.
void report_file_failure(const QString &path, const QString &error);

}  // namespace velmora
