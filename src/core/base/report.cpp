/*
 * Builds HTML reports and tells the user where finished files went. An HtmlReport reads both
 * templates in begin(), writes the head into a StreamedFile, takes every later line through line()
 * as windows-1250 with CR LF, and on finish() appends the saved foot and commits the file. Each
 * finished file goes to open_or_announce_file. That function announces the file at once, or, while
 * an AnnouncementBatch lives, appends it through the shared pending_files pointer to the outermost
 * batch's list, which is announced when that batch is destroyed.
 */
#include "core/base/report.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "core/base/encoding.h"
#include "core/base/export.h"
#include "core/base/interaction.h"
#include "core/base/paths.h"
#include "core/base/value_texts.h"

namespace velmora {
namespace {
const QByteArray kCrLf("\r\n");

// The files of the batch that lives now; none outside a batch.
QList<AnnouncementBatch::File> *&pending_files()
{
    // Returned by reference so a batch can set and clear it; null means no batch, and otherwise it
    // points at the outermost batch's files_, never an inner one's.
    static QList<AnnouncementBatch::File> *files = nullptr;
    return files;
}

// A path already in left is skipped; a file with open set drops out only when try_open_url
// succeeds, so a file no program takes is still named. One file gives its full path; several are
// named by file name when they share the first file's folder and by full path otherwise, e.g.
// a/x.html, a/y.html, b/z.html give folder a with x.html, y.html, b/z.html.
void announce(const QList<AnnouncementBatch::File> &files)
{
    QStringList left;
    for (const AnnouncementBatch::File &f : files)
        if (!left.contains(f.path) && !(f.open && try_open_url(QUrl::fromLocalFile(f.path)))) left << f.path;
    if (left.isEmpty()) return;
    if (left.size() == 1) {
        show_message_box(QStringLiteral("Súbor vytvorený\r") + left.first(), QString::fromLatin1(kProgramTitle), kInformation);
        return;
    }
    const QString folder = QFileInfo(left.first()).absolutePath();
    QStringList names;
    for (const QString &path : left) names << (QFileInfo(path).absolutePath() == folder ? QFileInfo(path).fileName() : path);
    show_message_box(QStringLiteral("Súbory vytvorené v adresári\r") + folder + QStringLiteral("\r\r") + names.join(u'\r'),
                     QString::fromLatin1(kProgramTitle), kInformation);
}

}  // namespace

// outer_ keeps the pointer that was current; only the first batch (outer_ null) points
// pending_files at its own list, so inner batches add to the outer list.
AnnouncementBatch::AnnouncementBatch() : outer_(pending_files())
{
    if (!outer_) pending_files() = &files_;
}

AnnouncementBatch::~AnnouncementBatch()
{
    if (outer_) return;
    // Cleared before announcing, so pending_files never points at files_ once this destructor
    // ends.
    pending_files() = nullptr;
    // Also when the run ended early: the files written are still announced.
    try {
        // Errors are swallowed because an exception leaving a destructor would terminate the
        // program.
        announce(files_);
    } catch (...) {}
}

QString html_escape(const QString &text) { return text.toHtmlEscaped(); }

bool read_template_lines(const QString &path, int count, QList<QByteArray> *lines, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    // Cleared only after the file opened, so on failure the caller's list is untouched; error may
    // be null, lines may not.
    lines->clear();
    // Reading stops at count lines; trailing CR and LF characters are stripped, so "a\r\n" gives
    // "a".
    while (lines->size() < count && !file.atEnd()) {
        QByteArray l = file.readLine();
        while (l.endsWith('\n') || l.endsWith('\r')) l.chop(1);
        lines->append(l);
    }
    while (lines->size() < count) lines->append(QByteArray());
    return true;
}

// The base name passes through clean_file_name before it becomes exports/html/<name>.html under
// the program directory; no file exists until begin().
HtmlReport::HtmlReport(const QString &baseName)
    : path_(program_path(QStringLiteral("exports/html/") + clean_file_name(baseName) + QStringLiteral(".html")))
{}

// A report dropped before finish() leaves no file.
HtmlReport::~HtmlReport() = default;

// Empty before begin() and again after finish(), which drops file_.
QByteArray HtmlReport::bytes() const { return file_ ? file_->buffer() : QByteArray(); }

void HtmlReport::line(const QString &text)
{
    if (!file_) return;  // not started: nothing is written
    QByteArray &out = file_->buffer();
    // Text is converted to windows-1250 here; head and foot lines are bytes already and bypass
    // this step.
    append_windows1250(out, text);
    out += kCrLf;
    // Hands the buffer to the disk once it has grown to a piece, so a long report is not held
    // whole in memory.
    file_->flushIfFull();
}

bool HtmlReport::start(const QString &title)
{
    if (!begin()) return false;
    // The title is escaped; addCreditLine then goes through line() like every other line.
    line(QStringLiteral("<h1 class=\"h1nav\">") + html_escape(title) + QStringLiteral("</h1>"));
    addCreditLine();
    line(QStringLiteral("<hr />"));
    return true;
}

bool HtmlReport::begin()
{
    QList<QByteArray> head;
    QString error;
    QString failed;
    // The foot is read now, before any file is made, so a missing 02_template refuses the report
    // before anything is written rather than at finish().
    if (!read_template_lines(program_path(QStringLiteral("templates/01_template")), kReportHeadLines, &head, &error))
        failed = program_path(QStringLiteral("templates/01_template"));
    else if (!read_template_lines(program_path(QStringLiteral("templates/02_template")), kReportFootLines, &foot_, &error))
        failed = program_path(QStringLiteral("templates/02_template"));
    if (!failed.isEmpty()) {
        show_message_box(QStringLiteral("Šablónu správy sa nepodarilo načítať:\r") + failed + u'\r' + error, QStringLiteral("Chyba"),
                         kError);
        return false;
    }
    // Only reached when both templates were read; head lines are added as raw bytes each followed
    // by CR LF.
    file_ = std::make_unique<StreamedFile>(path_);
    for (const QByteArray &l : head) file_->buffer() += l + kCrLf;
    // finish() checks this flag, so a report whose begin() failed finishes as "" without writing.
    started_ = true;
    return true;
}

void HtmlReport::addCreditLine()
{
    const QDateTime now = current_date_time();
    // The site and title constants go in unescaped; the date comes from format_date and the time
    // from kTimeFormat, e.g. "5.3.2026 o 9:05".
    line(QStringLiteral("Tento protokol bol vytvorený programom <a href=\"") + QLatin1String(kProgramSite) + QStringLiteral("\"><strong>") +
         QLatin1String(kProgramTitle) + QStringLiteral("</strong></a> dňa ") + format_date(now.date()) + QStringLiteral(" o ") +
         now.time().toString(QLatin1String(kTimeFormat)) + QStringLiteral(". "));
}

void HtmlReport::addHtml(const QString &markup) { line(markup); }

void HtmlReport::beginTable(const QStringList &captions)
{
    line(QStringLiteral("<table class=\"style\">"));
    line(QStringLiteral("<tr class=\"zahlavie\">"));
    for (const QString &c : captions) line(QStringLiteral("<th>") + html_escape(c) + QStringLiteral("</th>"));
    line(QStringLiteral("</tr>"));
}

void HtmlReport::addRow(const QList<ReportCell> &cells)
{
    line(QStringLiteral("<tr>"));
    for (const ReportCell &c : cells)
        line((c.number ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>")) + html_escape(c.text) + QStringLiteral("</td>"));
    line(QStringLiteral("</tr>"));
}

void HtmlReport::addRow(const QStringList &texts)
{
    QList<ReportCell> cells;
    cells.reserve(texts.size());
    // Every cell becomes plain, left-aligned text.
    for (const QString &t : texts) cells.append({t, false});
    addRow(cells);
}

void HtmlReport::endTable() { line(QStringLiteral("</table>")); }

void HtmlReport::addTable(const QStringList &captions, const QList<QList<ReportCell>> &rows)
{
    beginTable(captions);
    for (const auto &r : rows) addRow(r);
    endTable();
}

QString HtmlReport::finish(bool autoOpen)
{
    // Without a started report there is no foot or file: nothing is written or announced.
    if (!started_) return QString();
    // Cleared first, so a second finish() returns "" instead of appending the foot again.
    started_ = false;
    for (const QByteArray &l : foot_) file_->buffer() += l + kCrLf;
    QString error;
    const bool written = file_->commit(&error);
    // file_ is dropped whether or not the commit succeeded, so bytes() is empty afterwards.
    file_.reset();
    if (!written) {
        // A failed write is reported here, and the file is then neither opened nor announced.
        report_file_failure(path_, error);
        return QString();
    }
    open_or_announce_file(path_, autoOpen);
    return path_;
}

void open_or_announce_file(const QString &path, bool open)
{
    // Inside a batch the file is only queued; the outermost batch's destructor announces it.
    if (QList<AnnouncementBatch::File> *batch = pending_files()) {
        batch->append({path, open});
        return;
    }
    announce({{path, open}});
}

}  // namespace velmora
