#pragma once
// The link editor TfEditorOdkazu ("Editor odkazov") for one section of
// "Links.ini". The section is read on the first showing only; "Uložiť zmeny"
// writes the file to disk at once, closing without it discards the changes.
#include <QDialog>

#include "online/links.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace velmora {

class TfEditorOdkazu : public QDialog {
    Q_OBJECT
public:
    TfEditorOdkazu(const QString &linksFile, const QString &section, QWidget *parent = nullptr);

    QTreeWidget *list() const { return lvPolozky; }
    QLineEdit *nameEdit() const { return eNazov; }
    QLineEdit *linkEdit() const { return eOdkaz; }
    QPushButton *addButton() const { return bPridat; }
    QPushButton *deleteButton() const { return bZmazat; }
    QPushButton *upButton() const { return bHore; }
    QPushButton *downButton() const { return bDole; }
    QPushButton *saveButton() const { return bUlozit; }
    QPushButton *closeButton() const { return bZavriet; }

    void update_links_buttons();

protected:
    void showEvent(QShowEvent *event) override;

private:
    int selectedRow() const;
    // Shows the model's items and selects the row (-1: none).
    void showItems(int select);
    void add();
    void remove();
    void move(bool up);
    void save();

    QString file_;
    QString section_;
    LinksEditorModel model_;
    bool loaded_ = false;
    // The file could not be read on the first showing: nothing is saved.
    bool readFailed_ = false;
    QTreeWidget *lvPolozky;
    QLineEdit *eNazov;
    QLineEdit *eOdkaz;
    QPushButton *bPridat;
    QPushButton *bZmazat;
    QPushButton *bHore;
    QPushButton *bDole;
    QPushButton *bUlozit;
    QPushButton *bZavriet;
};

// Shows the editor modally for the section; the caller rebuilds its menu
// afterwards.
void edit_links_section(const QString &linksFile, const QString &section, QWidget *parent);

}  // namespace velmora
