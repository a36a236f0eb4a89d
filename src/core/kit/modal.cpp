#include "core/kit/modal.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include "core/base/interaction.h"
#include "core/db/db.h"
#include "core/kit/entry_dialog.h"
#include "core/kit/entry_keys.h"

namespace velmora {

ModalRunner &modal_runner()
{
    static ModalRunner runner = [](QDialog &d) { return d.exec(); };
    return runner;
}

int run_modal(QDialog &dialog)
{
    fit_caption(dialog);
    set_enter_presses_buttons(&dialog);
    // A window shown for the user to answer: what he does in it is his own
    // work, also when a timer or an activation opened it.
    const UsersOwnWork own;
    // Each of his events in it is an action of its own: a write he confirms
    // again once the server is back tries it again.
    const ActionsApart apart;
    // Run a copy: a runner that installs another while it runs (a test's
    // script walking a dialog that opens side windows) would otherwise
    // destroy itself mid-call.
    const ModalRunner runner = modal_runner();
    const int result = runner(dialog);
    // Whatever closed it, a dialog that could not read what it shows was
    // not confirmed: its opener must not store its defaults.
    if (const auto *entry = qobject_cast<const EntryDialog *>(&dialog); entry && entry->firstShowFailed()) return QDialog::Rejected;
    return result;
}

int caption_width(const QWidget &window)
{
    QFont title = window.font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.25);
    const QFontMetrics fm(title);
    // The icon and three buttons, each about two lines of the title wide.
    return fm.horizontalAdvance(window.windowTitle()) + 8 * fm.height();
}

void fit_caption(QWidget &window)
{
    if (window.windowTitle().isEmpty()) return;
    const int needed = caption_width(window);
    if (!window.testAttribute(Qt::WA_Resized)) {
        // The size the first showing would give it, taken now.
        window.ensurePolished();
        if (window.sizeHint().width() >= needed) return;
        window.adjustSize();
    }
    if (window.width() >= needed) return;
    if (window.minimumWidth() == window.maximumWidth())
        window.setFixedWidth(needed);  // a fixed dialog stays fixed, only wider
    else
        window.resize(needed, window.height());
}

namespace {

int widget_message_box(const QString &text, const QString &caption, int kind)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    // Stored names may hold "<": a text is never taken for markup, and its
    // line breaks stay.
    box.setTextFormat(Qt::PlainText);
    box.setText(message_text(text));
    const MessageButtons labels;
    QPushButton *yes = nullptr, *no = nullptr, *ok = nullptr;
    switch (kind) {
        case kQuestion:
            box.setIcon(QMessageBox::Question);
            yes = box.addButton(labels.yes, QMessageBox::YesRole);
            box.setDefaultButton(yes);
            box.setEscapeButton(box.addButton(labels.no, QMessageBox::NoRole));
            break;
        case kOkCancel:
            box.setIcon(QMessageBox::Question);
            ok = box.addButton(labels.ok, QMessageBox::AcceptRole);
            box.setDefaultButton(ok);
            box.setEscapeButton(box.addButton(labels.cancel, QMessageBox::RejectRole));
            break;
        case kYesNoCancel:
            box.setIcon(QMessageBox::Question);
            yes = box.addButton(labels.yes, QMessageBox::YesRole);
            no = box.addButton(labels.no, QMessageBox::NoRole);
            box.setDefaultButton(yes);
            box.setEscapeButton(box.addButton(labels.cancel, QMessageBox::RejectRole));
            break;
        case kError:
            box.setIcon(QMessageBox::Critical);
            box.addButton(labels.ok, QMessageBox::AcceptRole);
            break;
        default:
            box.setIcon(QMessageBox::Information);
            box.addButton(labels.ok, QMessageBox::AcceptRole);
            break;
    }
    // A short text would leave the box too narrow for its caption: the box
    // sizes itself on showing, from its layout's minimum width.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        const int margins = grid->contentsMargins().left() + grid->contentsMargins().right();
        grid->addItem(new QSpacerItem(caption_width(box) - margins, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    box.exec();
    if (kind == kQuestion) return box.clickedButton() == yes ? kYes : kNo;
    if (kind == kOkCancel) return box.clickedButton() == ok ? kOk : kCancel;
    if (kind == kYesNoCancel) return box.clickedButton() == yes ? kYes : box.clickedButton() == no ? kNo : kCancel;
    return kNone;
}

QString widget_choose_file(const FileRequest &r)
{
    QWidget *parent = QApplication::activeWindow();
    QString start = r.directory;
    if (!r.fileName.isEmpty()) start = r.directory.isEmpty() ? r.fileName : r.directory + u'/' + r.fileName;
    return r.save ? QFileDialog::getSaveFileName(parent, r.title, start, r.filter)
                  : QFileDialog::getOpenFileName(parent, r.title, start, r.filter);
}

std::optional<QString> widget_ask_password(const QString &caption, const QString &prompt)
{
    QInputDialog box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setTextEchoMode(QLineEdit::Password);
    const MessageButtons labels;
    box.setOkButtonText(labels.ok);
    box.setCancelButtonText(labels.cancel);
    fit_caption(box);
    if (box.exec() != QDialog::Accepted) return std::nullopt;
    return box.textValue();
}

// Qt's own widgets that build labels of their own and choose their text
// format themselves (the month grid's typed-date popup marks the part being
// typed in bold).
bool made_by_qt(const QLabel *label)
{
    // Qt's own kinds of label (a tool tip's) are Qt's too.
    if (label->metaObject() != &QLabel::staticMetaObject && QByteArray(label->metaObject()->className()).startsWith('Q')) return true;
    static const char *const composites[] = {"QCalendarWidget", "QMessageBox", "QFileDialog", "QInputDialog", "QProgressDialog",
                                             "QColorDialog",    "QFontDialog", "QWizard",     "QErrorMessage"};
    for (const QWidget *w = label->parentWidget(); w; w = w->parentWidget())
        for (const char *composite : composites)
            if (w->inherits(composite)) return true;
    return false;
}

// Every label of the program's own windows shows its text as it is, unless
// its window chose markup itself: a label guessing rich text would turn a
// surname "<b>Kral</b>" bold. Labels are polished before they are first
// shown. Qt's own widgets keep their own format.
class PlainTextLabels : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish)
            if (auto *label = qobject_cast<QLabel *>(watched); label && label->textFormat() == Qt::AutoText && !made_by_qt(label))
                label->setTextFormat(Qt::PlainText);
        return false;
    }
};

// Qt's Slovak catalogue still files the standard buttons ("Uložiť",
// "Zrušiť", "Áno") under the button box, where Qt 6 asks the platform
// theme for them.
class QtSlovak : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char *context, const char *sourceText, const char *disambiguation, int n) const override
    {
        QString t = QTranslator::translate(context, sourceText, disambiguation, n);
        if (t.isEmpty() && qstrcmp(context, "QPlatformTheme") == 0)
            t = QTranslator::translate("QDialogButtonBox", sourceText, disambiguation, n);
        return t;
    }
};

}  // namespace

void load_qt_translation()
{
    static bool loaded = false;
    if (loaded || !QCoreApplication::instance()) return;
    auto *translator = new QtSlovak(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_sk"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator)) {
        loaded = true;
        return;
    }
    delete translator;
}

void install_widget_interaction()
{
    Interaction &h = interaction();
    h.messageBox = widget_message_box;
    h.chooseFile = widget_choose_file;
    h.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    h.askPassword = widget_ask_password;
    static PlainTextLabels *labels = nullptr;
    if (!labels && QCoreApplication::instance()) {
        labels = new PlainTextLabels(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(labels);
    }
    load_qt_translation();
}

}  // namespace velmora
