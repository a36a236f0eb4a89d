#pragma once
// The settings dialog TfNastavenie "Nastavenia programu": every program
// setting on the tabs "Systém" and "Kontakt", the users and the login on the
// tab "Prístup". The controls are read into a SettingsForm; confirm_settings
// checks and copies it, add_user and delete_user write the users.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <functional>
#include <optional>

#include "access/settings_form.h"
#include "core/db/db.h"
#include "core/kit/entry_dialog.h"

namespace velmora {

class ListModel;

// The colour dialog, replaceable so tests choose without a human: the
// chosen colour as a BGR value, or nothing when cancelled.
using ColourChooser = std::function<std::optional<int>(int bgr, QWidget *parent)>;
ColourChooser &colour_chooser();

class TfNastavenie : public EntryDialog {
    Q_OBJECT
public:
    // programDb holds the users and the settings row, clubDb the airfields.
    TfNastavenie(const Db &programDb, const Db &clubDb, QWidget *parent = nullptr);

    // What the controls hold.
    SettingsForm form() const;

    // The set-up on the first showing: the radio item of the current year,
    // the controls from the settings with the filter choice, the users grid,
    // the airfield lists, the grid's saved layout.
    void FormActivate();
    // Whether the controls were set from the settings; only such a form is
    // ever copied into the settings and saved.
    bool formFilled() const { return formFilled_; }
    void Button1Click();  // "Skončiť a zapísať"
    void Button3Click();  // "Pridať"
    void Button5Click();  // "Zmazať"
    void Panel1Click();   // the highlight colour
    // "Pridať" and "Zmazať" follow who sits at the PC and the current row.
    void usersDataChange();
    void showUsers();
    // id_pristup of the current row (0: none).
    qint64 currentUserKey() const;

    QTabWidget *PageControl1;
    // "Systém"
    QSpinBox *SpinEdit3, *SpinEdit4, *SpinEdit1, *SpinEdit2, *SpinEdit6;
    QCheckBox *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6, *CheckBox7, *CheckBox8, *CheckBox10, *CheckBox12, *CheckBox13, *CheckBox15,
        *CheckBox16, *CheckBox9, *CheckBox17, *CheckBox14, *CheckBox18, *CheckBox19, *CheckBox20;
    QLineEdit *LabeledEdit8, *symbol_meny, *Edit1, *Edit2;
    QPushButton *Panel1;
    QComboBox *ComboBox1, *ComboBox2;
    QButtonGroup *RadioGroup1;
    // "Kontakt"
    QLineEdit *LabeledEdit1, *LabeledEdit2, *LabeledEdit3, *LabeledEdit4, *LabeledEdit5, *LabeledEdit6, *LabeledEdit7, *LabeledEdit13,
        *LabeledEdit14;
    // "Prístup"
    QTableView *DBGrid1;
    QToolButton *navFirst, *navPrior, *navNext, *navLast;
    QPushButton *Button3, *Button5;
    QCheckBox *CheckBox11;
    QSpinBox *SpinEdit5;
    // "Skončiť a zapísať", "Skončiť bez zápisu"
    QPushButton *Button1, *Button2;

protected:
    void firstShow() override { FormActivate(); }
    bool checkField(QWidget *field) override;
    bool closingChecks() override;
    void closing(int result) override;

private:
    QWidget *buildSystemTab();
    QWidget *buildContactTab();
    QWidget *buildAccessTab();
    void setForm(const SettingsForm &form);
    void setColour(int bgr);
    void moveTo(int row);

    Db program_;
    Db club_;
    ListModel *users_ = nullptr;
    int colour_ = 0;
    bool formFilled_ = false;
    bool layoutLoaded_ = false;
};

// Opens the settings dialog; on "Skončiť a zapísať" the main window follows
// the settings, the date filter is rebuilt and the settings row written.
// True when confirmed. The members list calls it too.
bool run_settings_dialog(QWidget *parent = nullptr);
bool run_settings_dialog(const Db &programDb, const Db &clubDb, QWidget *parent);
// "Možnosti" > "Nastavenia", the side-panel button and its popup item.
void nastavenie1Click(QWidget *parent);

}  // namespace velmora
