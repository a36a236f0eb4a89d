#pragma once
// The two small entry dialogs of the members list and its tracked data:
// the membership-type chooser of the selections and the detail of one
// tracked item. Both only collect; the logic writes.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "core/db/db.h"
#include "core/kit/entry_dialog.h"
#include "members/tracked_data.h"

namespace velmora {

// "Typ členstva": a membership type by its id or its label.
class Td_typ_clenstva : public EntryDialog {
    Q_OBJECT
public:
    explicit Td_typ_clenstva(const Db &db, QWidget *parent = nullptr);
    // The label chosen ("" when none).
    QString typeLabel() const;

    QLineEdit *Edit8;
    QComboBox *ComboBox4;
    QPushButton *Button2, *Button3;

protected:
    void firstShow() override;

private:
    Db db_;
};

// "Detail kvalifikácie, licencie alebo termínu k pilotovi".
class Td_kvalifikacia : public EntryDialog {
    Q_OBJECT
public:
    explicit Td_kvalifikacia(const Db &db, QWidget *parent = nullptr);
    // The member is preset and cannot be changed here.
    void presetMember(qint64 memberNumber);
    void presetItem(const QString &typeId, const QString &date);
    TrackedItemInput input() const;

    QLineEdit *Edit1, *Edit2, *Edit3;
    QComboBox *ComboBox1, *ComboBox2;
    QToolButton *SpeedButton1;
    QPushButton *Button1, *Button2, *Button3;

protected:
    void firstShow() override;
    bool checkField(QWidget *field) override;
    QString closingRefusal() const override;

private:
    void followInput();
    Db db_;
    QString member_;
};

}  // namespace velmora
