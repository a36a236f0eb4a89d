#pragma once
// "Predošlé členstvá": the memberships of one member, newest year first,
// where a membership of a past year is added without a fee.
#include <QComboBox>
#include <QToolButton>

#include "core/kit/list_window.h"

namespace velmora {

class Tz_predosle_clenstva : public ListWindow {
    Q_OBJECT
public:
    Tz_predosle_clenstva(const Db &db, qint64 memberNumber, QWidget *parent = nullptr);
    QComboBox *yearBox() const { return year_; }
    QComboBox *typeBox() const { return type_; }
    QToolButton *codeListButton() const { return codeList_; }

protected:
    void addRecord() override;
    void deleteRecord() override;
    void updateControls(bool hasRecords) override;
    void showEvent(QShowEvent *event) override;

private:
    void refillTypes();
    void refresh();

    qint64 member_;
    QComboBox *year_, *type_;
    QToolButton *codeList_;
    bool filled_ = false;
};

// Shows the list modally over the member dialog.
void show_past_memberships(const Db &db, qint64 memberNumber, QWidget *parent = nullptr);

}  // namespace velmora
