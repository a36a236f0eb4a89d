#pragma once
// The one skeleton of every HTML report: the head of templates/01_template,
// the title and credit lines, the report's own tables and lines, and the
// foot of templates/02_template, written to exports/html/<name>.html in
// windows-1250 with CR LF line ends. Lines go to the file as they come (a
// report of a whole list is never held in memory); the file takes its name
// only when finish() succeeds.
//
//   HtmlReport r(QStringLiteral("lietadla"));
//   if (!r.start(caption)) return;
//   r.addTable(captions, rows);
//   r.finish(settings().auto_spustanie_tlace);
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "core/base/money.h"

namespace velmora {

class StreamedFile;

inline constexpr const char *kProgramTitle = "Velmora";
inline constexpr const char *kProgramSite = "https://www.velmora.sk";
inline constexpr int kReportHeadLines = 16;
inline constexpr int kReportFootLines = 2;

// Every value a report writes goes through this, so a name or a note can
// never carry markup into the browser.
QString html_escape(const QString &text);

struct ReportCell {
    QString text;         // plain text, escaped when written
    bool number = false;  // right-aligned
    static ReportCell amount(Money m) { return {m.toDisplay(2), true}; }
};

class HtmlReport {
public:
    explicit HtmlReport(const QString &baseName);
    ~HtmlReport();
    HtmlReport(const HtmlReport &) = delete;
    HtmlReport &operator=(const HtmlReport &) = delete;
    const QString &path() const { return path_; }

    // Reads both templates and writes the head, the title line, the credit
    // line and the rule. False when a template cannot be read (the user has
    // been told; nothing is written).
    bool start(const QString &title);
    // Only the head: for a report that lays out its own title and places
    // the credit line elsewhere. False as start.
    bool begin();
    // "Tento protokol bol vytvorený programom …" with today's date and time.
    void addCreditLine();
    // One line of the report's own markup, written as given: headings,
    // paragraphs, sums. Pass every data value through html_escape.
    void addHtml(const QString &markup);
    void beginTable(const QStringList &captions);
    void addRow(const QList<ReportCell> &cells);
    void addRow(const QStringList &texts);
    void endTable();
    void addTable(const QStringList &captions, const QList<QList<ReportCell>> &rows);

    // Writes the foot, then the file in one piece; then opens it in the
    // browser when autoOpen (the setting auto_spustanie_tlace) or shows
    // where it is (open_or_announce_file). Returns the path, "" on failure.
    QString finish(bool autoOpen);

    // What is written so far and not yet handed to the disk: the whole
    // report while it is shorter than one piece of StreamedFile.
    QByteArray bytes() const;

private:
    void line(const QString &text);
    QString path_;
    QList<QByteArray> foot_;
    std::unique_ptr<StreamedFile> file_;
    bool started_ = false;
};

// Hands a file just written to the user's program for it when open is set;
// when it is not, or no program takes the file, says "Súbor vytvorený" with
// its full path, so the user always learns where the file went. While an
// AnnouncementBatch lives, the file waits for the batch's end.
void open_or_announce_file(const QString &path, bool open);

// While one lives, the files finished are opened or announced only when it
// ends, all together: a run of several reports ends with one message that
// names the folder and the files no program took (not a box per file), and
// a progress window made after the batch is gone before that message shows.
// An inner batch leaves its files to the outer one.
//
//   AnnouncementBatch batch;    // first
//   Td_moment moment(this);     // then the progress window
//   write_report(...);
class AnnouncementBatch {
public:
    AnnouncementBatch();
    ~AnnouncementBatch();
    AnnouncementBatch(const AnnouncementBatch &) = delete;
    AnnouncementBatch &operator=(const AnnouncementBatch &) = delete;

    struct File {
        QString path;
        bool open = false;
    };

private:
    QList<File> files_;
    QList<File> *outer_;
};

// The first count lines of a file, without their line ends, padded with
// empty lines when the file is shorter. False when it cannot be read.
bool read_template_lines(const QString &path, int count, QList<QByteArray> *lines, QString *error);

}  // namespace velmora
