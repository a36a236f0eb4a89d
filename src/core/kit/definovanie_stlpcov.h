#pragma once
// TfDefinovanieStlpcov: the titles ("Stĺpce", field name and editable
// title) and the visibility ("Viditeľnosť") of a grid's columns.
#include <QDialog>
#include <QList>
#include <QString>

class QListWidget;
class QTableWidget;

namespace velmora {

class TfDefinovanieStlpcov : public QDialog {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString caption;
        bool visible = true;
    };

    explicit TfDefinovanieStlpcov(QWidget *parent = nullptr);
    void setColumns(const QList<Column> &columns);
    // The title of the first row whose field name is field (two columns
    // bound to one field both take it); fallback when there is none.
    QString captionFor(const QString &field, const QString &fallback) const;
    bool columnVisible(int index) const;
    void setColumnVisible(int index, bool visible);
    void setCaption(int row, const QString &caption);
    int count() const;

public slots:
    void checkAll();    // "Všetky"
    void uncheckAll();  // "Žiadny"

private:
    QTableWidget *values_;
    QListWidget *checks_;
};

}  // namespace velmora
