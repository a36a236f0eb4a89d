/*
 * Runs an empty titled main window under the program's locale until the event loop ends.
 */
#include <QApplication>
#include <QMainWindow>

#include "core/ui/value_texts.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    velmora::init_program_locale();
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Velmora"));
    w.show();
    return app.exec();
}
