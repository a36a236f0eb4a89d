#pragma once
// The login window Td_start: a nick and a masked password. It only collects
// them; check_login decides.
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <optional>

#include "access/login.h"
#include "core/kit/entry_dialog.h"

namespace velmora {

class Td_start : public EntryDialog {
    Q_OBJECT
public:
    explicit Td_start(QWidget *parent = nullptr);

    Credentials credentials() const;
    void setVisible(bool visible) override;

    QLineEdit *LabeledEdit1;  // "Meno"
    QLineEdit *LabeledEdit2;  // "Heslo"
    QPushButton *Button1;     // "OK"
    QPushButton *Button2;     // "Zrušiť"
    QStatusBar *StatusBar1;

protected:
    void firstShow() override;
};

// Shows Td_start through run_modal: what was typed, or nothing when it was
// cancelled. The typed password lives only as long as the check needs it.
std::optional<Credentials> show_login_window(QWidget *parent);

}  // namespace velmora
